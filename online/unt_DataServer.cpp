/*
 * Builds the list of data-server roots and searches it for one that answers. TServerSearch first
 * probes the current root alone; only if that fails does it start a probe for every listed root,
 * under a common deadline. Each outcome, whether success, failure of all, timeout or Abort, clears
 * running_, drops the remaining probes and emits Finished once. The probes report through signals,
 * so Start returns without waiting for the search to end.
 */
#include "unt_DataServer.h"

#include "unt_DownFile.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_OnlineConfig.h"

#include <QTimer>

namespace dv {

QStringList TDataServer::ServerList(const QString& daturl) {
    QStringList out;
    if (daturl.length() >= 8) {
        for (QString root : daturl.split(';')) {
            root = root.trimmed();
            while (root.endsWith('/')) root.chop(1);
            if (root.isEmpty()) continue;
            out << root + '/';
        }
    }
    if (out.isEmpty()) {
        const QStringList builtIn = TOnlineConfig::DefaultServerList();
        // The built-in list gets the same care, without falling back again.
        for (QString root : builtIn) {
            root = root.trimmed();
            while (root.endsWith('/')) root.chop(1);
            if (!root.isEmpty()) out << root + '/';
        }
    }
    return out;
}

QStringList TDataServer::ServerList(TExtIniFile& settings) {
    return ServerList(settings.ReadString("SYSTEM", "daturl", QString()));
}

int TDataServer::LastIndex(TExtIniFile& settings, int count) {
    const int last = settings.ReadInteger("SYSTEM", "uslast", 0);
    // With three servers a stored 3 is out of range and gives 0. An empty list gives 0 as well, so
    // the result is not a valid index there.
    return last < 0 || last >= count ? 0 : last;
}

QString TDataServer::FixRoot(const QString& root) {
    return root.endsWith('/') ? root : root + '/';
}

// Only letter case is ignored, so a root without its final "/" does not match a listed one;
// FixRoot supplies the slash.
int TDataServer::IndexOf(const QStringList& servers, const QString& root) {
    for (int i = 0; i < servers.size(); ++i)
        if (servers.at(i).compare(root, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---- search ---------------------------------------------------------------------------------

TServerSearch::TServerSearch(QObject* parent) : QObject(parent) {}

// Destroying a running search stops its probes without emitting Finished.
TServerSearch::~TServerSearch() { stopProbes(); }

void TServerSearch::Start(const QStringList& servers, const QString& currentRoot,
                          std::shared_ptr<TExtIniFile> settings, int timeoutMs) {
    if (running_) return;
    running_ = true;
    servers_ = servers;
    settings_ = std::move(settings);
    timeoutMs_ = timeoutMs > 0 ? timeoutMs : TOnlineConfig::SearchTimeoutMs();
    found_.clear();
    foundIndex_ = -1;
    requests_ = 0;

    // A working current root costs one request and changes nothing.
    auto* current = new TConnTestThread(this);
    // Index -1 marks a root outside the probed list, which keeps end from writing "uslast" for it.
    current->SetServer(currentRoot, -1);
    probes_ << current;
    connect(current, &TConnTestThread::Answered, this, [this, current](bool working) {
        probes_.removeOne(current);
        current->deleteLater();
        if (working) end(current->Root(), -1);
        else probeAll();
    });
    ++requests_;
    current->Start();
}

void TServerSearch::probeAll() {
    if (servers_.isEmpty()) {
        end(QString(), -1);
        return;
    }
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] { end(QString(), -1); });
    deadline_->start(timeoutMs_);
    // The count is set before any probe starts, because onProbe counts it down to recognise the
    // last failure.
    pending_ = int(servers_.size());
    for (int i = 0; i < servers_.size(); ++i) {
        auto* probe = new TConnTestThread(this);
        probe->SetServer(servers_.at(i), i);
        probes_ << probe;
        connect(probe, &TConnTestThread::Answered, this, [this, probe](bool working) { onProbe(probe, working); });
    }
    // Every probe exists before the first one can answer.
    for (TConnTestThread* p : QList<TConnTestThread*>(probes_)) {
        // The loop walks a copy of the list, since an answer arriving inside Start would end the
        // search and clear probes_.
        ++requests_;
        p->Start();
    }
}

void TServerSearch::onProbe(TConnTestThread* probe, bool working) {
    if (!running_) return;
    --pending_;
    if (working) {
        end(probe->Root(), probe->Index());
        return;
    }
    // Every root failed: no need to sit out the rest of the wait.
    if (pending_ <= 0) end(QString(), -1);
}

void TServerSearch::end(const QString& root, int index) {
    if (!running_) return;
    // The flag falls before the signal goes out, so a slot of Finished may start a new search at
    // once, and a late second call returns above.
    running_ = false;
    stopProbes();
    found_ = root;
    foundIndex_ = index;
    if (index >= 0) {
        std::shared_ptr<TExtIniFile> ini = settings_ ? settings_ : ::IniFile;
        try {
            if (ini) ini->WriteInteger("SYSTEM", "uslast", index);
        } catch (const EFileError&) {
            // the root still counts; only next start's first choice is lost
        }
    }
    Q_EMIT Finished(root);
}

void TServerSearch::Abort() {
    if (!running_) return;
    running_ = false;
    stopProbes();
    found_.clear();
    foundIndex_ = -1;
    Q_EMIT Finished(QString());
}

void TServerSearch::stopProbes() {
    if (deadline_) {
        deadline_->stop();
        deadline_->deleteLater();
        deadline_ = nullptr;
    }
    for (TConnTestThread* p : probes_) {
        // Disconnecting first keeps an aborted probe from reporting back. Deletion is deferred
        // because this can run inside a signal of that very probe.
        p->disconnect(this);
        p->Abort();
        p->deleteLater();
    }
    probes_.clear();
}

} // namespace dv
