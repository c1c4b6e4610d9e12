#pragma once
// The addresses, keys and limits built into the online services. They live in the read-only
// shipped file "data/online.ini" beside the executable, read through the settings store; the
// environment variable DEDIVANTIRO_ONLINE_INI, when set, names another file (tests point the
// program at their own servers this way).
#include <QString>
#include <QStringList>

namespace dv {

class TOnlineConfig {
public:
    static QString FileName();

    // Any value of the file; the default when the file or the key is missing or empty.
    static QString Value(const QString& section, const QString& key, const QString& defaultValue = QString());
    static qint64 Number(const QString& section, const QString& key, qint64 defaultValue);

    // The built-in data-server roots, used when the settings name none.
    static QStringList DefaultServerList();
    // How long the server search waits for a working server, in ms.
    static int SearchTimeoutMs();

    // Limits every request gets unless it names its own.
    static int ConnectTimeoutMs();
    static int ReadTimeoutMs();
    static qint64 MaxTextBytes();
    static qint64 MaxFileBytes();
    // Caps of an unpacked package: one entry, and all entries together.
    static qint64 MaxUnpackEntryBytes();
    static qint64 MaxUnpackBytes();

    // Request headers of the page fetches and of the download dialog.
    static QByteArray TextAgent();
    static QByteArray DownloadAgent();
    static QByteArray Referer();

    // The maker's home page and purchase site.
    static QString HomePage();
    static QString SaleUrlRoot();
    // Addresses the start report's answer may replace: the forum-link list, the two link labels
    // of the main window ("分析推荐讨论区", "我要提问"); the forum's base address for relative
    // links; the banner's link before any advertisement is shown.
    static QString SoftLinkXml();
    static QString SoftLinkUrl();
    static QString UserAskUrl();
    static QString ForumBase();
    static QString AdLink();
    // Root of the purchase and member-account service.
    static QString ServiceRoot();
    // Key of the agent-name and remembered-password scrambling.
    static QString AgentKey();
};

} // namespace dv
