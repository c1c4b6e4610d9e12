#pragma once
// Machine-wide values: the time of the last draw-data update and the install paths that the
// sibling ticket-printing programs and the purchase client register. They live in "machine.ini"
// in the user's config folder (QStandardPaths::AppConfigLocation, which follows XDG_CONFIG_HOME);
// the environment variable DEDIVANTIRO_MACHINE_INI, when set, names the file itself (tests).
// Each key path is a section, each value name a key: [software\TSPrinter] path=...
#include <QString>

class TSoftReg {
public:
    static QString MachineIniPath();

    // The program's own key; a setting of the process, "\software\Vtr\dazezo" unless changed.
    static QString SoftKey();
    static void SetSoftKey(const QString& keyPath);

    // The value's text; the default when the file, key or value is missing or the value is empty.
    static QString ReadHklmString(const QString& keyPath, const QString& valueName, const QString& defaultValue);
    // False when the value cannot be written; nothing raises.
    static bool WriteHklmString(const QString& keyPath, const QString& valueName, const QString& text);

    // "yyyyMMddHHmmss" of the last update, "19990101" when never set.
    static QString GetDataUpdateTime();
    // An empty text writes the current local time.
    static bool SetDataUpdateTime(const QString& text = QString());
    static QString GetTsPrinterPath();
    static QString GetKqPrinterPath();
    static QString GetBuyClientPath();
};
