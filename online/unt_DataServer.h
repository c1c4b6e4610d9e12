#pragma once
// The data-server list and the search for a working server.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTimer;
class TExtIniFile;

namespace dv {

class TConnTestThread;

class TDataServer {
public:
    // The roots of a "daturl" value (";"-separated); a value shorter than 8 characters gives the
    // built-in list. Every root is trimmed and ends in exactly one "/"; empty entries are dropped,
    // and a value without any root gives the built-in list too.
    static QStringList ServerList(const QString& daturl);
    // The list of the settings (section "SYSTEM", key "daturl").
    static QStringList ServerList(TExtIniFile& settings);
    // "uslast" of the settings; 0 when outside 0 .. count - 1.
    static int LastIndex(TExtIniFile& settings, int count);
    // A root made current: "/" added when its last character is not "/" (an empty root gives "/").
    static QString FixRoot(const QString& root);
    // Position of the root in the list, letter case ignored; -1 when not listed.
    static int IndexOf(const QStringList& servers, const QString& root);
};

// Finds a working data server: the current root alone first; when it fails, every root of the
// list at once, the first working one wins and the others are aborted. Runs in the GUI thread,
// which alone writes "uslast".
class TServerSearch : public QObject {
    Q_OBJECT
public:
    explicit TServerSearch(QObject* parent = nullptr);
    ~TServerSearch() override;

    // The settings that get "uslast" when a probe of the list finds the server (nullptr: the
    // program's); timeoutMs 0: the configured wait.
    void Start(const QStringList& servers, const QString& currentRoot,
               std::shared_ptr<TExtIniFile> settings = {}, int timeoutMs = 0);
    // Ends the search without a result.
    void Abort();
    bool IsRunning() const { return running_; }

    QString FoundRoot() const { return found_; }
    // Index in the list of the root found by the probes; -1 when the current root answered or
    // nothing was found.
    int FoundIndex() const { return foundIndex_; }
    // Requests sent so far (one when the current root works).
    int Requests() const { return requests_; }

Q_SIGNALS:
    void Finished(const QString& root);

private:
    void probeAll();
    void onProbe(TConnTestThread* probe, bool working);
    void end(const QString& root, int index);
    void stopProbes();

    QStringList servers_;
    std::shared_ptr<TExtIniFile> settings_;
    int timeoutMs_ = 0;
    QList<TConnTestThread*> probes_;
    QTimer* deadline_ = nullptr;
    QString found_;
    int foundIndex_ = -1;
    int pending_ = 0;
    int requests_ = 0;
    bool running_ = false;
};

} // namespace dv
