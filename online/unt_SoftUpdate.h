#pragma once
// The software update: the check of the current data server, the offer, the updater program
// (fetched and checked when it is missing) and the hand-off to it. The check runs in the
// background: nothing waits for the answer, which is handled when it arrives.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;
class QWidget;

namespace dv {

// The answer of the check: "key=value" pairs separated by ";" (keys in any letter case).
struct TSoftUpgradeAnswer {
    QString Result;  // "0" no update, "9" forced, anything else not empty: an update on offer
    QString Ver;
    QString Url;     // handed to the updater
    QString Msg;     // shown when there is no update
    QString Info;    // address of the release notes
    static TSoftUpgradeAnswer Parse(const QString& text);
};

class TSoftUpdate : public QObject {
    Q_OBJECT
public:
    explicit TSoftUpdate(QObject* parent = nullptr);
    ~TSoftUpdate() override;

    // The current data server and the online check, read at each check.
    void SetServer(std::function<QString()> root, std::function<bool()> checkNet);
    // Ends the program once the updater is set up (closes the main window); false when it stayed
    // open, and then the updater is not started.
    void SetTerminate(std::function<bool()> terminate);
    // The window the messages and the offer belong to.
    void SetOwner(QWidget* owner) { owner_ = owner; }
    // How long a check waits for its answer (60 s).
    void SetWaitMs(int ms) { waitMs_ = ms; }

    // The check; manual shows every outcome, automatic only an offer. A check already running
    // is not started twice.
    void Check(bool manual);
    bool IsChecking() const { return checking_; }

    // Where the background fetch leaves its text; slots "0" and "1", other slot texts are ignored.
    void StoreDownText(const QString& text, const QString& slot);
    QString DownTextSlot(int slot) const { return slot == 0 || slot == 1 ? slots_[slot] : QString(); }
    // mode: empty for manual, "auto" for automatic.
    void ParseUpdateAnswer(const QString& text, const QString& mode);

    // The updater in the program folder and the arguments it gets: this program's path, the
    // download address and the product name (blanks of each as "?"), then "1".
    static QString UpdaterFile();
    static QStringList UpdaterArguments(const QString& programPath, const QString& url);
    // Sets up the hand-off; the updater starts when StartPendingUpdater runs after the main
    // window has closed.
    static void RunSoftUpdater(const QString& url);
    static bool HasPendingUpdater();
    static void ClearPendingUpdater();
    // Starts the updater set up before (checked once more); false when none is set up or it
    // cannot start.
    static bool StartPendingUpdater();

    static QString OfflineQuestion();
    static QString FailText();

Q_SIGNALS:
    // After each check: its answer handled, none arrived in time, or it never started.
    void Finished();

private:
    void handleLater(const QString& text);
    void failed();
    void endCheck();
    void accept(const TSoftUpgradeAnswer& answer);
    bool fetchUpdater(QString* why);

    std::function<QString()> root_;
    std::function<bool()> checkNet_;
    std::function<bool()> terminate_;
    QPointer<QWidget> owner_;
    QPointer<QObject> fetch_;
    QTimer* wait_ = nullptr;
    QString slots_[2];
    QString mode_;
    int waitMs_ = 60000;
    bool checking_ = false;
};

} // namespace dv
