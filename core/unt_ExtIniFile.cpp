/*
 * Keeps an INI file in memory as its original lines, so comments and unknown lines survive a save.
 * The lines are split into segments at each line that begins with "["; one index finds a segment
 * by section name and another, built on first use, finds a key within it. Writes edit the lines
 * and then call changed, which saves at once or, inside a TBatch, only marks the batch dirty.
 * ForPath hands out one shared store per path. Methods call each other while holding lock_, so it
 * must be a lock that its owner can take again.
 */
#include "unt_ExtIniFile.h"

#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace {

// Only a-z are folded: header matching must not depend on the locale.
QString upperAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 32);
    return out;
}

// Accepts an optional sign and digits only, without blanks. On failure out is left alone.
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
        // Stops before v can overflow, yet lets 2147483648 through, because with a minus sign it
        // is INT_MIN. The check after the loop refuses it when positive.
        if (v > qint64(INT_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    out = int(v);
    return true;
}

std::mutex& registryMutex() { static std::mutex m; return m; }
std::map<QString, std::weak_ptr<TExtIniFile>>& registry() {
    // Weak pointers, so the registry does not keep a store alive after its last holder lets go.
    static std::map<QString, std::weak_ptr<TExtIniFile>> r;
    return r;
}

} // namespace

std::shared_ptr<TExtIniFile> TExtIniFile::ForPath(const QString& fileName) {
    // An absolute, cleaned path makes different spellings such as "a.ini" and "./a.ini" meet in
    // one store.
    const QString id = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    std::shared_ptr<TExtIniFile> existing;
    {
        std::lock_guard guard(registryMutex());
        auto& reg = registry();
        if (auto it = reg.find(id); it != reg.end()) {
            existing = it->second.lock();
            if (!existing) reg.erase(it);
        }
        if (!existing) {
            // Made under the registry's lock, so two threads asking for the same path cannot each
            // make a store. If loading throws, nothing has been registered yet.
            auto store = std::make_shared<TExtIniFile>(Key{}, fileName);
            reg[id] = store;
            // Drop the entries of stores nobody holds any more.
            for (auto it = reg.begin(); it != reg.end();) it = it->second.expired() ? reg.erase(it) : std::next(it);
            return store;
        }
    }
    // Outside the registry's lock: the store may be in a batch of another thread.
    existing->reloadIfReplaced();
    return existing;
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
    setLines({});
    // Taken before the read, so a change that lands during the read still differs from the stamp
    // and is noticed by a later ForPath.
    stamp_ = stampOf(fileName_);
    if (!stamp_.exists) return;
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(fileName_, QStringLiteral("无法读取文件 %1：%2")
                                        .arg(QDir::toNativeSeparators(fileName_), f.errorString()));
    setLines(dv::TTextFile::SplitLines(dv::TTextFile::FromGbk(f.readAll())));
}

void TExtIniFile::setLines(const QStringList& lines) {
    // Segment 0 takes the lines ahead of the first header and may be empty. Each later segment
    // begins with its "[" line, which indexHeaders relies on when it reads the first line.
    segments_.assign(1, Segment{});
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('['))) segments_.emplace_back();
        segments_.back().lines.append(line);
    }
    indexHeaders();
}

void TExtIniFile::indexHeaders() {
    headers_.clear();
    for (size_t i = 1; i < segments_.size(); ++i) {
        const QString& head = segments_[i].lines.first();
        // A header without a closing "]" still starts a segment, but that segment gets no name:
        // lookups miss it while a save writes it back.
        if (head.size() < 2 || !head.endsWith(QLatin1Char(']'))) continue;
        const QString name = upperAscii(head.mid(1, head.size() - 2));
        // With a repeated section name the first one is used.
        if (!headers_.contains(name)) headers_.insert(name, i);
    }
}

bool TExtIniFile::isEmpty() const {
    for (const Segment& s : segments_)
        if (!s.lines.isEmpty()) return false;
    return true;
}

// Maps each key to its line and finds the end of the body, the first empty line or the end of the
// segment. For "[A]", "x=1", "", "y=2" bodyEnd is 2 and y is not found. Key names are compared
// with case, unlike section names.
void TExtIniFile::Segment::index() const {
    if (indexed) return;
    keys.clear();
    bodyEnd = lines.size();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) {
            bodyEnd = i;
            break;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq);
        if (!keys.contains(key)) keys.insert(key, i);
    }
    indexed = true;
}

void TExtIniFile::reloadIfReplaced() {
    std::lock_guard guard(lock_);
    // A reload during a batch would discard its pending edits. Since a batch holds lock_, a depth
    // above 0 here means the calling thread's own batch.
    if (batchDepth_ > 0 || stampOf(fileName_) == stamp_) return;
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
    for (const Segment& seg : segments_) {
        for (const QString& line : seg.lines) {
            text += line;
            text += QLatin1String("\r\n");
        }
    }
    QString error;
    if (!dv::TTextFile::WriteBytes(fileName_, dv::TTextFile::ToGbk(text), &error))
        throw EFileError(fileName_, QStringLiteral("无法保存文件 %1：%2")
                                        .arg(QDir::toNativeSeparators(fileName_), error));
    // Without the new stamp, the next ForPath would take this save for a change from outside and
    // reload.
    stamp_ = stampOf(fileName_);
}

void TExtIniFile::changed() {
    if (batchDepth_ > 0) {
        batchDirty_ = true;
        return;
    }
    // With autoSave_ off, the change stays in memory.
    if (autoSave_) save();
}

qsizetype TExtIniFile::findHeader(const QString& section) const {
    const auto it = headers_.constFind(upperAscii(section));
    return it == headers_.constEnd() ? -1 : qsizetype(it.value());
}

qsizetype TExtIniFile::findKey(const Segment& seg, const QString& key) const {
    seg.index();
    // The index holds the text before the first "=", which is enough for a key without one.
    if (!key.contains(QLatin1Char('='))) return seg.keys.value(key, -1);
    // A key holding "=" is matched on the whole prefix, as the rule says.
    const QString prefix = key + QLatin1Char('=');
    // For key "a=b" the line "a=b=5" is indexed under "a", so the lines are searched for "a=b=".
    for (qsizetype i = 1; i < seg.bodyEnd; ++i)
        if (seg.lines[i].startsWith(prefix)) return i;
    return -1;
}

QStringList TExtIniFile::Lines() const {
    std::lock_guard guard(lock_);
    QStringList out;
    for (const Segment& seg : segments_) out += seg.lines;
    return out;
}

QString TExtIniFile::LastBoolText() const {
    std::lock_guard guard(lock_);
    return lastBoolText_;
}

QString TExtIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    std::lock_guard guard(lock_);
    const qsizetype h = findHeader(section);
    if (h < 0) return defaultValue;
    const Segment& seg = segments_[size_t(h)];
    const qsizetype k = findKey(seg, key);
    if (k < 0) return defaultValue;
    // Skips the key and its "=", so a value may itself hold "=". A key with nothing after it gives
    // an empty string, not the default.
    return seg.lines[k].mid(key.size() + 1);
}

int TExtIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    int v = 0;
    // A missing key, an empty value and text that is no int all end in the default.
    return !text.isEmpty() && parseInt(text, v) ? v : defaultValue;
}

bool TExtIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) {
    std::lock_guard guard(lock_);
    // "A" is neither "1" nor "0", so a missing key falls through to the default, and LastBoolText
    // then shows "A". Trimming is needed for the "1 " that WriteBool stores.
    lastBoolText_ = ReadString(section, key, QStringLiteral("A")).trimmed();
    if (lastBoolText_ == QLatin1String("1")) return true;
    if (lastBoolText_ == QLatin1String("0")) return false;
    return defaultValue;
}

void TExtIniFile::ReadSection(const QString& section, QStringList& names) const {
    std::lock_guard guard(lock_);
    // Asks the disk, not the lines in memory: while the file does not exist, names stays
    // unchanged.
    if (!QFileInfo::exists(fileName_)) return;
    const qsizetype h = findHeader(section);
    if (h < 0) return;
    const Segment& seg = segments_[size_t(h)];
    seg.index();
    names.reserve(names.size() + seg.bodyEnd - 1);
    for (qsizetype i = 1; i < seg.bodyEnd; ++i) {
        const qsizetype eq = seg.lines[i].indexOf(QLatin1Char('='));
        // A line without "=" adds an empty name, so the added names stay in step with the lines of
        // the body.
        names << (eq < 0 ? QString() : seg.lines[i].left(eq));
    }
}

// A line break would split the entry in two, and a leading "[" would turn it into a header at the
// next load. An empty answer means the key can be stored.
QString TExtIniFile::KeyProblem(const QString& key) {
    if (key.contains(QLatin1Char('\r')) || key.contains(QLatin1Char('\n')))
        return QStringLiteral("名称“%1”含有换行符，无法保存").arg(QString(key).replace(QRegularExpression("[\r\n]+"), " "));
    if (key.startsWith(QLatin1Char('[')))
        return QStringLiteral("名称“%1”以“[”开头，无法保存").arg(key);
    return {};
}

void TExtIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    std::lock_guard guard(lock_);
    QString problem = KeyProblem(key);
    if (problem.isEmpty() && (section.contains(QLatin1Char('\r')) || section.contains(QLatin1Char('\n'))))
        problem = QStringLiteral("节名含有换行符，无法保存");
    // Thrown before any line is touched, so a refused write changes nothing.
    if (!problem.isEmpty()) throw EFileError(fileName_, problem);
    QString line = key + QLatin1Char('=') + value;
    // Breaks in the value become blanks, as an entry has to stay on one line.
    for (QChar& c : line)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');

    const qsizetype h = isEmpty() ? -1 : findHeader(section);
    if (h < 0) {
        Segment seg;
        seg.lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        segments_.push_back(std::move(seg));
        // A section added at the end moves no other segment, so one new entry is enough for the
        // header index.
        const QString name = upperAscii(section);
        if (!headers_.contains(name)) headers_.insert(name, segments_.size() - 1);
    } else {
        Segment& seg = segments_[size_t(h)];
        const qsizetype k = findKey(seg, key);
        if (k >= 0) {
            // Same key, same text before the first "=": the index stays right.
            seg.lines[k] = line;
        } else {
            // At the end of the body, ahead of the empty line (or the next section) that ends it.
            seg.lines.insert(seg.bodyEnd, line);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString name = line.left(eq);
            // bodyEnd still holds the position of the new line here, so it has to be raised
            // afterwards. An earlier key of the same name keeps its place, and no indexed line has
            // moved, since they lie ahead of the insertion.
            if (!seg.keys.contains(name)) seg.keys.insert(name, seg.bodyEnd);
            ++seg.bodyEnd;
        }
    }
    changed();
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
        // The header and every line up to the next line that begins with "[": its segment.
        segments_.erase(segments_.begin() + h);
        // Later segments have moved down by one, so their stored positions are stale. The rebuild
        // also brings a second section of the same name into view.
        indexHeaders();
    }
    // Runs even when the section was not found, so that case can save as well.
    changed();
}

// ---- batches --------------------------------------------------------------------------------

TExtIniFile::TBatch::TBatch(TExtIniFile& store) : store_(store) {
    // Held until the destructor, so other threads wait even for reads while a batch lives.
    store_.lock_.lock();
    // Only the outermost batch takes the snapshot; inner ones share it.
    if (store_.batchDepth_++ == 0) {
        store_.batchDirty_ = false;
        store_.batchStart_ = {store_.segments_, store_.headers_};
    }
}

TExtIniFile::TBatch::~TBatch() {
    if (open_) {
        // An outermost batch that ends without Commit puts the old lines back. The file needs no
        // repair, because changed does not save inside a batch. An inner batch left open only
        // lowers the depth, and its edits stay with the outer one.
        if (store_.batchDepth_ == 1 && store_.batchDirty_) {
            store_.segments_ = std::move(store_.batchStart_.segments);
            store_.headers_ = std::move(store_.batchStart_.headers);
        }
        --store_.batchDepth_;
    }
    if (store_.batchDepth_ == 0) store_.batchStart_ = {};
    store_.lock_.unlock();
}

void TExtIniFile::TBatch::Commit() {
    if (!open_) return;
    // Cleared first, so the destructor does not lower the depth a second time, even when the save
    // throws.
    open_ = false;
    if (--store_.batchDepth_ > 0) return; // the outer batch saves
    // With autoSave_ off, the edits are accepted but stay in memory.
    if (!store_.batchDirty_ || !store_.autoSave_) return;
    try {
        store_.save();
    } catch (const EFileError&) {
        // A failed save returns memory to the state before the batch, and the caller still gets
        // the error.
        store_.segments_ = std::move(store_.batchStart_.segments);
        store_.headers_ = std::move(store_.batchStart_.headers);
        throw;
    }
}
