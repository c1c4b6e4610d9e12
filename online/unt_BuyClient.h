#pragma once
// The hand-off of the result list to the separate purchase client program. The bets go into a
// text file; a running client gets a copy-data message over the local socket named after its
// window class, "TfrmQrbCltMain"; a client that is not running is started with the file on its
// command line.
//
// The copy-data message on the socket: three 32-bit little-endian numbers (the sender, here our
// process id; the data tag, 0; the data length, counting the terminating zero), then the data.
// The client answers with one 32-bit little-endian number; 2 means it took the bets.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TChipStream;

namespace dv {

class TBuyClient {
public:
    static constexpr const char* kWindowClass = "TfrmQrbCltMain";
    static constexpr int kTookBets = 2;

    // "LotID=<id>;LotIssue=<issue>;FileName=<path>" and a zero, in GBK.
    static QByteArray CopyDataText(int lotId, const QString& issue, const QString& file);
    static QByteArray CopyDataMessage(quint32 sender, quint32 tag, const QByteArray& data);
    // The client's answer; -1 when no client listens or it does not answer in time.
    static int SendCopyData(const QByteArray& data, int timeoutMs = 5000);
    // The arguments the client is started with: the lottery id, the issue and the file path with
    // every blank as "|".
    static QStringList CommandLine(int lotId, const QString& issue, const QString& file);
    static bool Start(const QString& program, const QStringList& arguments);

    // Every bet of the stream as a bet-text line (GBK, CR LF), written block by block through a
    // temporary file; false (with the reason) when it could not be written.
    static bool WriteChipFile(const TChipStream& stream, const QString& path, QString* error = nullptr);

    // The socket's name (tests name one of their own); empty: the window class.
    static void SetServerName(const QString& name);
    static QString ServerName();
};

} // namespace dv
