#pragma once
// The one exception the file helpers raise: a file or folder could not be read, written or entered.
// Callers that report to the user catch it and show what().
#include <QString>
#include <stdexcept>

class EFileError : public std::runtime_error {
public:
    EFileError(const QString& fileName, const QString& message)
        : std::runtime_error(message.toStdString()), fileName_(fileName), message_(message) {}
    const QString& FileName() const { return fileName_; }
    const QString& Message() const { return message_; }

private:
    QString fileName_;
    QString message_;
};
