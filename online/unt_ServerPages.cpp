/*
 * Builds the relative request paths for the data servers by filling numbered placeholders with the
 * fixed program id and version and the caller's values. The functions keep no state and send
 * nothing; the caller puts the server root in front, as the update check does with SoftUpgrade and
 * SoftUpdater.
 */
#include "unt_ServerPages.h"

namespace dv {

QString TServerPages::SoftOpen(int agentId, const QString& netAddr, const QString& userPixel) {
    // The multi-argument arg fills the placeholders in one pass, so a "%1" inside a value stays as
    // it is.
    return QStringLiteral("data/soft/SoftOpen.asp?softid=%1&ver=%2&agent=%3&NetAddr=%4&UserPixel=%5")
        .arg(QLatin1String(kSoftId), QLatin1String(kVersion), QString::number(agentId), netAddr, userPixel);
}

QString TServerPages::DownIssue(int agentId, int lotId, const QString& lotName, const QString& netAddr) {
    QString name = lotName;
    // A plus sign in a query string is commonly read back as a blank.
    name.replace(u'+', u'_');
    return QStringLiteral("data/DownIssue.asp?softid=%1&ver=%2&MyAgentID=%3&LotID=%4&LotName=%5&NetAddr=%6")
        .arg(QLatin1String(kSoftId), QLatin1String(kVersion), QString::number(agentId), QString::number(lotId),
             name, netAddr);
}

QString TServerPages::Update(const QString& startDate, const QString& endDate) {
    return QStringLiteral("data/slt/Update.asp?LotID=%1&UpdateStartDate=%2&UpdateEndDate=%3")
        .arg(QLatin1String(kSoftId), startDate, endDate);
}

QString TServerPages::LotRule() { return QStringLiteral("data/slt/LotRule.sql"); }

QString TServerPages::SoftUpgrade() {
    return QStringLiteral("down/SoftUpgrade.asp?softid=%1&ver=%2&IsBeta=0")
        .arg(QLatin1String(kSoftId), QLatin1String(kVersion));
}

QString TServerPages::SoftUpdater() { return QStringLiteral("down\\SoftUpdate.exe"); }

QString TServerPages::FilterPlugin(const QString& relativePath) { return QStringLiteral("Down/dazezo/dll/") + relativePath; }

} // namespace dv
