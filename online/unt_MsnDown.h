#pragma once
// Pop-up messages of the data server: the request, the reading of its answer (records
// separated by "@_@", each title|text|url, "$_$" a line break of the text) and the background
// fetch that hands a non-empty list to its callback.
#include <QDate>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace dv {

class TNetCall;

struct TMessRec {
    QString Title;
    QString Text;
    QString Url;
};
using TArrMessRec = QList<TMessRec>;

struct TMsnRequest {
    QString UserName;   // the member logged in, else the last one remembered
    QString AgentName;  // agent name of member accounts
    QString LastDate;   // "MsnTip" / "LastShowDate" (or its default)
    QString NetAddr;
    QSize Screen;
    int OsCode = -1;
};

class TMsnDownThread : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(int count, const TArrMessRec& list)>;
    explicit TMsnDownThread(QObject* context);
    ~TMsnDownThread() override;

    // root + "data/Soft/SoftPopMessage.asp?softid=89&ver=1.13&isbeta=0&username=..&agent=..&LotID=23529
    // &udata=..&NetAddr=..&UserPixel=<w>*<h>&OperSystem=.."; the values percent-encoded.
    static QString RequestUrl(const QString& root, const TMsnRequest& request);
    // "udata" when the settings have none: five days before today, as the program writes dates.
    static QString DefaultLastDate(const QDate& today);

    // The records of an answer. A record without a second "|" or with an empty text is left
    // out; an empty url, or one that is not a web address, becomes homePage.
    static TArrMessRec ParseMessages(const QString& text, const QString& homePage);

    void SetRequest(const QString& url, Callback callback, const QString& homePage);
    // Fetches (no online test), and calls back only with a non-empty list; frees itself.
    void Execute();

private:
    QString url_;
    QString home_;
    Callback callback_;
    std::unique_ptr<TNetCall> call_;
};

} // namespace dv
