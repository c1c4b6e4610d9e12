/*
 * Reads an agent's settings from key/value files in the program folder and derives agent names
 * from them. Both readers open a file through openIfThere, which turns a missing or unreadable
 * file into an empty pointer. Load then returns the record with its defaults, while GetAgentName
 * goes on to the next file. Nothing here writes to the files.
 */
#include "unt_AgentFile.h"

#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_ShareFunc.h"

#include <QFileInfo>
#include <memory>

namespace dv {
namespace {

const QString kSys = QStringLiteral("SYSTEM");

std::shared_ptr<TExtIniFile> openIfThere(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return {};
    try {
        return TExtIniFile::ForPath(fileName);
    } catch (const EFileError&) {
        return {}; // an unreadable agent file counts as none
    }
}

} // namespace

bool TAgentOEM::HomePageVisible() const {
    // The size test comes first so that at(4) stays in range. The default rule "011101" has "0" in
    // that place, so a record with default values hides the page even when an address is set.
    return !HomePageUrl.isEmpty() && VisibleRule.size() >= 5 && VisibleRule.at(4) == u'1';
}

QString TAgentFile::FileName() { return TAppPath::Resolve(QStringLiteral("user.dat")); }
QString TAgentFile::HttpFileName() { return TAppPath::Resolve(QStringLiteral("user_http.dat")); }

TAgentOEM TAgentFile::Load(const QString& fileName, const QString& key, const QString& homePage) {
    TAgentOEM a;
    a.HomePageUrl = homePage;
    const auto f = openIfThere(fileName);
    if (!f) return a;
    a.AgentID = f->ReadInteger(kSys, QStringLiteral("agentid"), 0);
    const QString stored = f->ReadString(kSys, QStringLiteral("agent"), QString());
    const QString name = TShareFunc::HexUnscramble(stored, key);
    // Text that comes back unchanged from HexUnscramble is taken as not scrambled, and the name
    // stays empty.
    a.AgentName = name == stored ? QString() : name;
    a.SoftName = f->ReadString(kSys, QStringLiteral("SoftName"), QString());
    // The field's own initial value serves as the fallback for an absent key.
    a.VisibleRule = f->ReadString(kSys, QStringLiteral("VisibleRule"), a.VisibleRule);
    a.HomePageUrl = f->ReadString(kSys, QStringLiteral("HomePageUrl"), homePage);
    a.HomePageCaption = f->ReadString(kSys, QStringLiteral("HomePageCaption"), a.HomePageCaption);
    a.VersionType = f->ReadString(kSys, QStringLiteral("VersionType"), a.VersionType);
    a.SaleUrlRoot = f->ReadString(kSys, QStringLiteral("SaleUrlRoot"), QString());
    a.MiUrl = f->ReadString(kSys, QStringLiteral("MiUrl"), QString());
    a.KjUrl = f->ReadString(kSys, QStringLiteral("KjUrl"), QString());
    a.HMAgent = f->ReadString(kSys, QStringLiteral("HMAgent"), QString());
    return a;
}

QString TAgentFile::GetAgentName(const QString& key) {
    if (const auto f = openIfThere(FileName())) {
        const QString hm = f->ReadString(kSys, QStringLiteral("HMAgent"), QString());
        // HMAgent outranks the number. Once "user.dat" opens, this block always returns, so
        // "user_http.dat" is not consulted; agentid 57 gives "Soft_57".
        if (!hm.isEmpty()) return hm;
        const int id = f->ReadInteger(kSys, QStringLiteral("agentid"), 0);
        return id == 0 ? QString::fromLatin1(kDefaultAgentName) : QStringLiteral("Soft_") + QString::number(id);
    }
    if (const auto f = openIfThere(HttpFileName())) {
        const QString hm = f->ReadString(kSys, QStringLiteral("HMAgent"), QString());
        if (!hm.isEmpty()) return hm;
        const QString name = TShareFunc::HexUnscramble(f->ReadString(kSys, QStringLiteral("agent"), QStringLiteral("0")), key);
        return name == QLatin1String("0") ? QString::fromLatin1(kDefaultAgentName) : name;
    }
    return {};
}

} // namespace dv
