/*
 * Hands a list of bets to a separate client program, either over a local socket or by starting it
 * with arguments. WriteChipFile produces the text file, and CopyDataText or CommandLine then names
 * that file to the client. SendCopyData wraps the text in the message header and waits, blocking
 * the calling thread, for a four-byte answer. The only shared state is the socket name, which is
 * kept under a mutex.
 */
#include "unt_BuyClient.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QSaveFile>
#include <QtEndian>

#include <vector>

namespace dv {
namespace {

QMutex g_nameMutex;
QString g_serverName;

void putLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

void TBuyClient::SetServerName(const QString& name) {
    QMutexLocker l(&g_nameMutex);
    g_serverName = name;
}

QString TBuyClient::ServerName() {
    QMutexLocker l(&g_nameMutex);
    return g_serverName.isEmpty() ? QString::fromLatin1(kWindowClass) : g_serverName;
}

QByteArray TBuyClient::CopyDataText(int lotId, const QString& issue, const QString& file) {
    // The issue and the file go into one arg call, so a "%3" inside the issue is not taken for a
    // placeholder.
    QByteArray t = TTextFile::ToGbk(QStringLiteral("LotID=%1;LotIssue=%2;FileName=%3").arg(lotId).arg(issue, file));
    t.append('\0');
    return t;
}

QByteArray TBuyClient::CopyDataMessage(quint32 sender, quint32 tag, const QByteArray& data) {
    QByteArray m;
    putLe32(m, sender);
    putLe32(m, tag);
    putLe32(m, quint32(data.size()));
    m += data;
    return m;
}

int TBuyClient::SendCopyData(const QByteArray& data, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(ServerName());
    // Connecting gets at most one second of the timeout, so an absent client is noticed early.
    if (!s.waitForConnected(std::min(timeoutMs, 1000))) return -1;
    s.write(CopyDataMessage(quint32(QCoreApplication::applicationPid()), 0, data));
    if (!s.waitForBytesWritten(timeoutMs)) return -1;
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    while (answer.size() < 4 && clock.elapsed() < timeoutMs) {
        // The answer may arrive in pieces, so each wait gets only the time left. The lower bound
        // of 1 matters because Qt takes -1 as waiting without limit.
        if (!s.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed())))) break;
        answer += s.readAll();
    }
    if (answer.size() < 4) return -1;
    return qFromLittleEndian<qint32>(answer.constData());
}

QStringList TBuyClient::CommandLine(int lotId, const QString& issue, const QString& file) {
    // The replacement works on a copy: "C:/my bets/a.txt" is passed as "C:/my|bets/a.txt".
    return {QString::number(lotId), issue, QString(file).replace(u' ', u'|')};
}

bool TBuyClient::Start(const QString& program, const QStringList& arguments) {
    // The client runs detached, with its own folder as working directory, and outlives this
    // program.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

bool TBuyClient::WriteChipFile(const TChipStream& stream, const QString& path, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target only at commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    constexpr int64_t kBlock = 65536;
    std::vector<TBinChipF> buf(static_cast<size_t>(kBlock));
    QByteArray out;
    for (int64_t first = 0; first < stream.RecordCount;) {
        // The position advances by the count really read, not by the block size. With full reads,
        // 70000 records take two rounds, of 65536 and 4464.
        const int64_t n = stream.ReadChips(first, kBlock, buf.data());
        if (n <= 0) break;
        out.clear();
        for (int64_t k = 0; k < n; ++k) {
            out += TTextFile::ToGbk(TAChipFunc::BinChipToStr(buf[size_t(k)]));
            out += "\r\n";
        }
        if (f.write(out) != out.size()) {
            f.cancelWriting();
            if (error) *error = f.errorString();
            return false;
        }
        first += n;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace dv
