/*
 * Reads adapter addresses from the system and reduces them to bare hex digits.
 */
#include "unt_NetFunc.h"

#include <QNetworkInterface>
#include <cctype>

QString TNetFunc::FormatHardwareAddress(const QString& systemText) {
    QString hex;
    for (QChar c : systemText) {
        if (c == ':' || c == '-') continue;
        if (!isxdigit(c.toLatin1())) return {};
        hex += c.toUpper();
    }
    // Longer or shorter addresses than 6 bytes are refused here.
    return hex.size() == 12 ? hex : QString();
}

QString TNetFunc::GetMacAddress(int adapterIndex) {
    if (adapterIndex < 0) return {};
    int n = 0;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (nic.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        const QString mac = FormatHardwareAddress(nic.hardwareAddress());
        // Skipped adapters use up no index: if only the first one is loopback, index 0 means the
        // second.
        if (mac.isEmpty() || mac == QLatin1String("000000000000")) continue;
        if (n++ == adapterIndex) return mac;
    }
    return {};
}

int TNetFunc::GetOSVersionCode() { return -1; }
