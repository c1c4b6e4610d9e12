#pragma once
// The requests the program sends to its data servers: each page's path below a server root with
// its query keys in the servers' order. Values go in as the servers expect them (not encoded
// here); the network layer sends what is not plain ASCII as percent-encoded GBK bytes.
#include <QString>

namespace dv {

class TServerPages {
public:
    static constexpr const char* kSoftId = "89";
    static constexpr const char* kVersion = "1.13";

    // Start report: agent id, hardware address and the screen as "width*height".
    static QString SoftOpen(int agentId, const QString& netAddr, const QString& userPixel);
    // Draw-data scripts: agent id, the game's id and name ("+" becomes "_"), hardware address.
    static QString DownIssue(int agentId, int lotId, const QString& lotName, const QString& netAddr);
    // The file list of the data update between two dates ("yyyyMMdd").
    static QString Update(const QString& startDate, const QString& endDate);
    // The rule script.
    static QString LotRule();
    // The software-update answer.
    static QString SoftUpgrade();
    // The updater program (the backslash is part of the servers' path).
    static QString SoftUpdater();
    // A filter plug-in by its path below the plug-in folder ("/" between folders).
    static QString FilterPlugin(const QString& relativePath);
};

} // namespace dv
