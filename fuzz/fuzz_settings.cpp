// The settings store on any file: every section is read key by key, a value is written, and
// what was written reads back, from memory and from disk.
#include "fuzz_support.h"
#include "unt_ExtIniFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString in = dvfuzz::WriteInput(data, size, "in.ini");
    std::shared_ptr<TExtIniFile> ini;
    try {
        ini = TExtIniFile::ForPath(in);
    } catch (const EFileError&) {
        return 0;
    }
    QStringList sections;
    for (const QString& line : ini->Lines())
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2) sections << line.mid(1, line.size() - 2);
    int reads = 0;
    for (const QString& s : sections) {
        QStringList keys;
        ini->ReadSection(s, keys);
        for (const QString& k : keys) {
            (void)ini->ReadString(s, k, QString());
            (void)ini->ReadInteger(s, k, 0);
            (void)ini->ReadBool(s, k, false);
            if (++reads > 2000) break;
        }
    }
    // A write of a key and value taken from the input.
    const QString text = dvfuzz::Text(data, size);
    const QString section = sections.isEmpty() ? QStringLiteral("新节") : sections.last();
    const QString key = text.left(8);
    const QString value = text.mid(8, 40);
    // Cut from the input, a name may end in half a surrogate pair, which no file can hold.
    auto whole = [](const QString& t) { return QString::fromUtf8(t.toUtf8()) == t; };
    if (!whole(key) || !whole(value) || !whole(section)) return 0;
    QString stored = value;
    stored.replace('\r', ' ').replace('\n', ' ');
    const bool refused = !TExtIniFile::KeyProblem(key).isEmpty() || section.contains('\r') || section.contains('\n');
    try {
        ini->WriteString(section, key, value);
        if (refused) dvfuzz::Fail("a key that cannot read back was written", key);
    } catch (const EFileError& e) {
        if (!refused) dvfuzz::Fail("a sound write failed", e.Message());
        return 0;
    }
    // The store reads the first section of the name and the first line of the key: what it
    // answers now is what a store reading the file from disk answers.
    const QString now = ini->ReadString(section, key, QStringLiteral("\x01"));
    if (!key.contains('=') && now != stored) dvfuzz::Fail("a written value does not read back", key + " = " + value);
    ini.reset();
    auto again = TExtIniFile::ForPath(in);
    if (again->ReadString(section, key, QStringLiteral("\x01")) != now)
        dvfuzz::Fail("the file on disk reads otherwise than the store", key);
    return 0;
}
