#pragma once
// The small panel shown while the program searches for a working data server.
#include <QDialog>
#include <QStringList>

class QLabel;

namespace dv {

class TServerSearch;

class TfrmFindSvr : public QDialog {
    Q_OBJECT
public:
    TfrmFindSvr(const QStringList& servers, const QString& currentRoot, QWidget* parent = nullptr);
    ~TfrmFindSvr() override;

    // Searches inside the modal panel and returns the root found, empty when none. With the
    // online check on and the computer offline: the network warning and an empty root.
    static QString Execute(const QStringList& servers, const QString& currentRoot, bool checkNet,
                           QWidget* owner = nullptr);

    QString Result() const { return result_; }
    TServerSearch* Search() const { return search_; }

    QLabel* lblInfo = nullptr;

protected:
    // Escape ends the search without a result.
    void reject() override;

private:
    QStringList servers_;
    QString current_;
    QString result_;
    TServerSearch* search_ = nullptr;
};

} // namespace dv
