/*
 * Reads the addresses, headers, keys and limits of the online services from one ini file. The
 * named getters go through Value(), the numeric ones by way of Number(), and supply their own
 * defaults where there are any. Value() asks store() on each call, so this code keeps no copy of
 * its own.
 */
#include "unt_OnlineConfig.h"

#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"

#include <algorithm>

namespace dv {
namespace {

std::shared_ptr<TExtIniFile> store() {
    try {
        return TExtIniFile::ForPath(TOnlineConfig::FileName());
    } catch (const EFileError&) {
        return {}; // an unreadable file counts as none: every value takes its default
    }
}

} // namespace

QString TOnlineConfig::FileName() {
    // A variable set to an empty text counts as unset.
    const QString env = qEnvironmentVariable("DEDIVANTIRO_ONLINE_INI");
    if (!env.isEmpty()) return env;
    return TAppPath::ShippedDataFolder() + QStringLiteral("/data/online.ini");
}

QString TOnlineConfig::Value(const QString& section, const QString& key, const QString& defaultValue) {
    const auto ini = store();
    if (!ini) return defaultValue;
    const QString v = ini->ReadString(section, key, QString()).trimmed();
    // Trimmed before the test, so a value of blanks alone also gives the default.
    return v.isEmpty() ? defaultValue : v;
}

qint64 TOnlineConfig::Number(const QString& section, const QString& key, qint64 defaultValue) {
    bool ok = false;
    const qint64 v = Value(section, key).toLongLong(&ok);
    // Zero, negative numbers and text that is no number all give the default, so a limit cannot be
    // switched off by writing 0.
    return ok && v > 0 ? v : defaultValue;
}

QStringList TOnlineConfig::DefaultServerList() {
    // "a;;b;" gives a and b. Only the whole value is trimmed, so blanks beside an inner semicolon
    // stay in the entries.
    return Value("DataServer", "daturl").split(';', Qt::SkipEmptyParts);
}

// Capped at ten minutes before the narrowing, which also keeps the value within int: 900000 in the
// file gives 600000.
int TOnlineConfig::SearchTimeoutMs() { return int(std::min<qint64>(Number("DataServer", "SearchTimeout", 60000), 600000)); }

int TOnlineConfig::ConnectTimeoutMs() { return int(std::min<qint64>(Number("Http", "ConnectTimeout", 15000), 600000)); }
int TOnlineConfig::ReadTimeoutMs() { return int(std::min<qint64>(Number("Http", "ReadTimeout", 30000), 600000)); }
// The byte limits have no upper bound here; the default is 4 MiB, 4194304 bytes.
qint64 TOnlineConfig::MaxTextBytes() { return Number("Http", "MaxTextBytes", 4 << 20); }
qint64 TOnlineConfig::MaxFileBytes() { return Number("Http", "MaxFileBytes", 100 << 20); }
qint64 TOnlineConfig::MaxUnpackEntryBytes() { return Number("Http", "MaxUnpackEntryBytes", 64 << 20); }
qint64 TOnlineConfig::MaxUnpackBytes() { return Number("Http", "MaxUnpackBytes", qint64(256) << 20); }

QByteArray TOnlineConfig::TextAgent() { return Value("Http", "TextAgent", "Internet Explorer 6.0").toLatin1(); }
QByteArray TOnlineConfig::DownloadAgent() {
    return Value("Http", "DownloadAgent", "Mozilla/3.0 (compatible; Indy Library)").toLatin1();
}
// Falls back to the home page, so it is empty only when both values are missing.
QByteArray TOnlineConfig::Referer() { return Value("Http", "Referer", HomePage()).toLatin1(); }

// Addresses and keys have no values in the program itself: without the file they are empty and
// the features that need them fail quietly.
QString TOnlineConfig::HomePage() { return Value("Links", "HomePage"); }
QString TOnlineConfig::SaleUrlRoot() { return Value("Links", "SaleUrlRoot"); }
QString TOnlineConfig::SoftLinkXml() { return Value("Links", "SoftLinkXml"); }
QString TOnlineConfig::SoftLinkUrl() { return Value("Links", "SoftLinkUrl"); }
QString TOnlineConfig::UserAskUrl() { return Value("Links", "UserAskUrl"); }
QString TOnlineConfig::ForumBase() { return Value("Links", "ForumBase"); }
QString TOnlineConfig::AdLink() { return Value("Links", "AdLink", HomePage()); }
QString TOnlineConfig::ServiceRoot() { return Value("Service", "Root"); }
QString TOnlineConfig::AgentKey() { return Value("Keys", "AgentKey"); }

} // namespace dv
