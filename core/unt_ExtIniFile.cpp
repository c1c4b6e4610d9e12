#include "unt_ExtIniFile.h"

#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

// Only a-z are folded: header matching must not depend on the locale.
QString upperAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 32);
    return out;
}

bool endsBody(const QString& line) { return line.isEmpty() || line.startsWith(QLatin1Char('[')); }

bool parseInt(const QString& s, int& out) {
    qsizetype i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) neg = s[i++] == QLatin1Char('-');
    if (i >= s.size()) return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const ushort u = s[i].unicode();
        if (u < '0' || u > '9') return false;
        v = v * 10 + (u - '0');
        if (v > qint64(INT_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    out = int(v);
    return true;
}

std::mutex& registryMutex() { static std::mutex m; return m; }
std::map<QString, std::weak_ptr<TExtIniFile>>& registry() {
    static std::map<QString, std::weak_ptr<TExtIniFile>> r;
    return r;
}

} // namespace

std::shared_ptr<TExtIniFile> TExtIniFile::ForPath(const QString& fileName) {
    const QString id = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    std::lock_guard guard(registryMutex());
    auto& reg = registry();
    if (auto it = reg.find(id); it != reg.end()) {
        if (auto store = it->second.lock()) {
            store->reloadIfReplaced();
            return store;
        }
        reg.erase(it);
    }
    auto store = std::make_shared<TExtIniFile>(Key{}, fileName);
    reg[id] = store;
    // Drop the entries of stores nobody holds any more.
    for (auto it = reg.begin(); it != reg.end();) it = it->second.expired() ? reg.erase(it) : std::next(it);
    return store;
}

std::shared_ptr<TExtIniFile> TExtIniFile::AppSettings() {
    return ForPath(dv::TAppPath::Resolve(QStringLiteral("dazezo.ini")));
}

TExtIniFile::TExtIniFile(Key, const QString& fileName) : fileName_(fileName) { load(); }

TExtIniFile::~TExtIniFile() = default;

TExtIniFile::DiskStamp TExtIniFile::stampOf(const QString& fileName) {
    const QFileInfo fi(fileName);
    if (!fi.exists()) return {};
    return {true, fi.size(), fi.lastModified()};
}

void TExtIniFile::load() {
    lines_.clear();
    stamp_ = stampOf(fileName_);
    if (!stamp_.exists) return;
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(fileName_, QStringLiteral("无法读取文件 %1：%2")
                                        .arg(QDir::toNativeSeparators(fileName_), f.errorString()));
    lines_ = dv::TTextFile::SplitLines(dv::TTextFile::FromGbk(f.readAll()));
}

void TExtIniFile::reloadIfReplaced() {
    std::lock_guard guard(lock_);
    if (stampOf(fileName_) == stamp_) return;
    try {
        load();
    } catch (const EFileError&) {
        // Unreadable now: keep what we had rather than lose it.
    }
}

void TExtIniFile::save() {
    const QFileInfo fi(fileName_);
    if (fi.exists() && !fi.isWritable())
        throw EFileError(fileName_, QStringLiteral("文件 %1 是只读的，无法保存").arg(QDir::toNativeSeparators(fileName_)));
    QString text;
    for (const QString& line : std::as_const(lines_)) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QString error;
    if (!dv::TTextFile::WriteBytes(fileName_, dv::TTextFile::ToGbk(text), &error))
        throw EFileError(fileName_, QStringLiteral("无法保存文件 %1：%2")
                                        .arg(QDir::toNativeSeparators(fileName_), error));
    stamp_ = stampOf(fileName_);
}

qsizetype TExtIniFile::findHeader(const QString& section) const {
    const QString header = QLatin1Char('[') + upperAscii(section) + QLatin1Char(']');
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        if (line.size() == header.size() && upperAscii(line) == header) return i;
    }
    return -1;
}

qsizetype TExtIniFile::findKey(qsizetype header, const QString& key) const {
    const QString prefix = key + QLatin1Char('=');
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        if (endsBody(lines_[i])) return -1;
        if (lines_[i].startsWith(prefix)) return i;
    }
    return -1;
}

QStringList TExtIniFile::Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
}

QString TExtIniFile::LastBoolText() const {
    std::lock_guard guard(lock_);
    return lastBoolText_;
}

QString TExtIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    std::lock_guard guard(lock_);
    const qsizetype h = findHeader(section);
    if (h < 0) return defaultValue;
    const qsizetype k = findKey(h, key);
    if (k < 0) return defaultValue;
    return lines_[k].mid(key.size() + 1);
}

int TExtIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    int v = 0;
    return !text.isEmpty() && parseInt(text, v) ? v : defaultValue;
}

bool TExtIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) {
    std::lock_guard guard(lock_);
    lastBoolText_ = ReadString(section, key, QStringLiteral("A")).trimmed();
    if (lastBoolText_ == QLatin1String("1")) return true;
    if (lastBoolText_ == QLatin1String("0")) return false;
    return defaultValue;
}

void TExtIniFile::ReadSection(const QString& section, QStringList& names) const {
    std::lock_guard guard(lock_);
    if (!QFileInfo::exists(fileName_)) return;
    const qsizetype h = findHeader(section);
    if (h < 0) return;
    for (qsizetype i = h + 1; i < lines_.size() && !endsBody(lines_[i]); ++i) {
        const qsizetype eq = lines_[i].indexOf(QLatin1Char('='));
        names << (eq < 0 ? QString() : lines_[i].left(eq));
    }
}

void TExtIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    std::lock_guard guard(lock_);
    const QString line = key + QLatin1Char('=') + value;
    const qsizetype h = lines_.isEmpty() ? -1 : findHeader(section);
    if (h < 0) {
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
    } else {
        qsizetype i = h + 1;
        for (; i < lines_.size(); ++i) {
            if (endsBody(lines_[i])) {
                lines_.insert(i, line);
                break;
            }
            if (lines_[i].startsWith(key + QLatin1Char('='))) {
                lines_[i] = line;
                break;
            }
        }
        if (i == lines_.size()) lines_ << line;
    }
    if (autoSave_) save();
}

void TExtIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TExtIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1 ") : QStringLiteral("0"));
}

void TExtIniFile::EraseSection(const QString& section) {
    std::lock_guard guard(lock_);
    const qsizetype h = findHeader(section);
    if (h >= 0) {
        qsizetype end = h + 1;
        while (end < lines_.size() && !lines_[end].startsWith(QLatin1Char('['))) ++end;
        lines_.remove(h, end - h);
    }
    if (autoSave_) save();
}
