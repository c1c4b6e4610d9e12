/*
 * Reads INI text into ordered sections of key and value, and moves range pairs between those
 * sections and the lines of the two filter dialogs. A template file goes from Load through Parse
 * into memory, and Save turns it back into text with Text. The apply functions look up a line's
 * key in a section, check the stored pair and rewrite only the ranges of that line. The export
 * functions build the same pairs from lines, and WriteSection puts such a list into a file.
 * Nothing is shared between calls except the text that joins two ranges.
 */
#include "unt_MediaTemplates.h"

#include "unt_Filter_Base.h"
#include "unt_LotteryVar.h"
#include "unt_MediaFiles.h"
#include "unt_TextFile.h"

#include <QHash>
#include <QSet>

namespace dv {

// ---- template file --------------------------------------------------------------------------

QString TTemplateFile::Section::Value(const QString& key) const {
    const QString k = key.trimmed();
    for (const Entry& e : entries)
        if (e.key.compare(k, Qt::CaseInsensitive) == 0) return e.value;
    return QString();
}

// Looks for the key by a linear scan, so a changed entry keeps its position and also its first
// spelling: setting "ABC" after "abc" changes the value under "abc". Key and value are trimmed
// here because Parse trims them too, and a pair therefore reads back equal.
void TTemplateFile::Section::SetValue(const QString& key, const QString& value) {
    const QString k = key.trimmed();
    for (Entry& e : entries)
        if (e.key.compare(k, Qt::CaseInsensitive) == 0) {
            e.value = value.trimmed();
            return;
        }
    entries.append({k, value.trimmed()});
}

TTemplateFile TTemplateFile::Parse(const QString& text) {
    TTemplateFile f;
    Section* cur = nullptr;
    // Names compared without letter case, each looked up once: large templates read in one pass.
    QHash<QString, int> sectionAt;
    // The folded keys already seen, one set per section at the same index as in f.sections. A
    // section that is opened again later goes on with its old set, so its repeated keys are still
    // noticed.
    std::vector<QSet<QString>> keysOf;
    QSet<QString>* curKeys = nullptr;
    const QStringList lines = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[')) {
            // Without a closing bracket the rest of the line is the name; text after the bracket
            // is ignored.
            const int close = int(line.indexOf(']'));
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            const QString folded = name.toCaseFolded();
            // A second section of the same name adds to the first, as the system's reader sees it.
            auto it = sectionAt.constFind(folded);
            if (it == sectionAt.constEnd()) {
                it = sectionAt.insert(folded, int(f.sections.size()));
                f.sections.append({name, {}});
                keysOf.emplace_back();
            }
            // Both pointers are taken anew at every header, after the appends, because growing
            // either container may move its elements. No section is added between two headers, so
            // they stay valid for the entries that follow.
            cur = &f.sections[it.value()];
            curKeys = &keysOf[size_t(it.value())];
            continue;
        }
        // Entries before the first header belong to no section and are dropped.
        if (!cur) continue;
        const int eq = int(line.indexOf('='));
        // Drops lines without "=" as well as lines with nothing before it. Only the first "="
        // separates, so "a=b=c" gives key "a" and value "b=c".
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The first value of a repeated key wins, the same one that Value would find.
        if (curKeys->contains(key.toCaseFolded())) continue;
        curKeys->insert(key.toCaseFolded());
        cur->entries.append({key, value});
    }
    return f;
}

bool TTemplateFile::Load(const QString& path) {
    bool ok = false;
    const QString text = TTextFile::ReadGbk(path, &ok);
    *this = ok ? Parse(text) : TTemplateFile{};
    return ok;
}

// Writes only what the sections hold. Lines starting with ";", blank lines and entries outside a
// section were skipped by Parse, so loading and saving a file removes them.
QString TTemplateFile::Text() const {
    // A line break inside a name or value would read back as a line of its own.
    auto oneLine = [](QString t) {
        for (QChar& c : t)
            if (c == u'\r' || c == u'\n') c = u' ';
        return t;
    };
    QString out;
    for (const Section& s : sections) {
        out += "[" + oneLine(s.name) + "]\r\n";
        for (const Entry& e : s.entries) out += oneLine(e.key) + "=" + oneLine(e.value) + "\r\n";
    }
    return out;
}

bool TTemplateFile::Save(const QString& path, QString* error) const {
    return TTextFile::WriteBytes(path, TTextFile::ToGbk(Text()), error);
}

QStringList TTemplateFile::Names() const {
    QStringList out;
    for (const Section& s : sections) out << s.name;
    return out;
}

int TTemplateFile::IndexOf(const QString& name) const {
    const QString n = name.trimmed();
    for (int i = 0; i < sections.size(); ++i)
        if (sections[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TTemplateFile::Section* TTemplateFile::Find(const QString& name) const {
    const int i = IndexOf(name);
    // Points into the sections list, so it must not be used after that list has been changed or
    // the object is gone.
    return i < 0 ? nullptr : &sections[i];
}

// ---- media templates ------------------------------------------------------------------------

namespace {
const QString kJoin = QStringLiteral("@_@");

// "a<sep>b" with integers on both sides (the first character may be a sign when signs are
// allowed); maxChars limits the text after the separator.
bool rangeOf(const QString& text, QChar sep, bool signs, int maxChars, int32_t& a, int32_t& b) {
    // With signs allowed the search skips the first character, which may be a sign. "-2~2" has its
    // separator at 2 and gives -2 and 2. Without signs "-2-4" finds the separator at 0 and is
    // refused by the next test.
    const int p = int(text.indexOf(sep, signs ? 1 : 0));
    if (p < 1) return false;
    if (!ParseInt32(text.left(p), a) || !ParseInt32(text.mid(p + 1, maxChars), b)) return false;
    return signs || (a >= 0 && b >= 0);
}

// Where the separators of a comparison line stand: "A|bet-B|bet:range|range".
struct TCompParts {
    int Bar1 = -1, Dash = -1, Bar2 = -1, Colon = -1;
    explicit TCompParts(const QString& line) {
        // Each search starts behind the previous hit and runs only if there was one, so a found
        // colon proves that all four separators exist in order. "A|1-B|2:-2~2|-4~4" gives 1, 3, 5
        // and 7. A "-" in the first name does no harm, as the dash is looked for after the first
        // bar.
        Bar1 = int(line.indexOf(u'|'));
        if (Bar1 >= 0) Dash = int(line.indexOf(u'-', Bar1 + 1));
        if (Dash >= 0) Bar2 = int(line.indexOf(u'|', Dash + 1));
        if (Bar2 >= 0) Colon = int(line.indexOf(u':', Bar2 + 1));
    }
    bool Valid() const { return Colon >= 0; }
};

// The two ranges of a template value; false when it has not the form "range@_@range".
bool splitValue(const QString& value, QChar sep, bool signs, QString& first, QString& second) {
    // "2-4@_@0-6" has the joining text at 3, so the parts are "2-4" and, from position 6, "0-6".
    // The numbers serve only as a check; callers get the trimmed texts. Both outputs may already
    // be filled when the result is false, so they count only on true.
    const int p = int(value.indexOf(kJoin));
    if (p < 0) return false;
    first = value.left(p).trimmed();
    second = value.mid(p + kJoin.size(), 10).trimmed();
    int32_t a = 0, b = 0;
    return rangeOf(first, sep, signs, 10, a, b) && rangeOf(second, sep, signs, 10, a, b);
}
} // namespace

QString TMediaTemplates::FilePath(TKind kind) {
    return TMediaFiles::ResolvePath(kind == MediaFilter ? KQMTSetFile : KQCompSetFile);
}

QString TMediaTemplates::NameFault(const QString& name) {
    // Trimming comes first, so a line break at either end is not reported; only one inside the
    // name is. The first forbidden character found is returned for the warning text.
    const QString n = name.trimmed();
    if (n.isEmpty()) return QStringLiteral("名称为空");
    for (const QChar c : n) {
        if (c == u'\r' || c == u'\n') return QStringLiteral("换行");
        if (QStringView(u"[]|,:;=").contains(c)) return QStringLiteral("“%1”").arg(c);
    }
    return QString();
}

QString TMediaTemplates::BadTemplateNameText(const QString& fault) {
    return QStringLiteral("对不起，模板名称不能为空，也不能包含“[”、“]”、“|”、“,”、“:”、“;”、“=”或换行！\r\n当前名称包含：")
         + fault;
}

QString TMediaTemplates::BadMediaNameText(const QString& fault) {
    return QStringLiteral("对不起，媒体名称不能为空，也不能包含“[”、“]”、“|”、“,”、“:”、“;”、“=”或换行！\r\n当前名称包含：")
         + fault;
}

std::vector<int> TMediaTemplates::ApplySup(QStringList& lines, const TTemplateFile::Section& section) {
    std::vector<int> missing;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList f = lines[i].split(u'|');
        const QString name = f.size() >= 6 ? f[1].trimmed() : QString();
        QString hit, tol;
        // A missing key gives a null string, which has no joining text, so absent and malformed
        // values end in the same list of rows.
        if (name.isEmpty() || !splitValue(section.Value(name), u'-', false, hit, tol)) {
            missing.push_back(i);
            continue;
        }
        // Only these two fields change; joining puts back the check mark, compound, mode and any
        // further fields as they were.
        f[3] = hit;
        f[4] = tol;
        lines[i] = f.join(u'|');
    }
    return missing;
}

QStringList TMediaTemplates::ImportSup(const TTemplateFile::Section& section) {
    QStringList out;
    for (const TTemplateFile::Entry& e : section.entries) {
        // Unlike ApplySup, the ranges are not checked here. A value without the joining text goes
        // whole into the hit range and leaves the tolerance range empty.
        QString hit = e.value, tol;
        const int p = int(e.value.indexOf(kJoin));
        if (p >= 0) {
            hit = e.value.left(p).trimmed();
            tol = e.value.mid(p + kJoin.size(), 10).trimmed();
        }
        TMediaSetList m;
        m.MediaName = e.key;
        m.Compound.clear();
        m.HitRange = hit;
        m.TolRange = tol;
        out << TMediaFiles::SupMediaLine(m);
    }
    return out;
}

QList<TTemplateFile::Entry> TMediaTemplates::ExportSup(const QStringList& lines) {
    // A nameless section used only for its SetValue, which merges media names that differ in
    // letter case alone.
    TTemplateFile::Section s;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'|');
        if (f.size() < 6 || f[1].trimmed().isEmpty()) continue;
        s.SetValue(f[1].trimmed(), f[3].trimmed() + kJoin + f[4].trimmed());
    }
    return s.entries;
}

QString TMediaTemplates::CompKey(const QString& line) {
    const TCompParts p(line);
    if (!p.Valid()) return QString();
    // For "A|1-B|2:-2~2|-4~4" this takes "A" and the one character between dash and second bar,
    // giving "A|B". The bets are left out, so one template entry fits the same pair of media with
    // other bets.
    return line.left(p.Bar1).trimmed() + u'|' + line.mid(p.Dash + 1, p.Bar2 - p.Dash - 1).trimmed();
}

std::vector<int> TMediaTemplates::ApplyComp(QStringList& lines, const TTemplateFile::Section& section) {
    std::vector<int> missing;
    for (int i = 0; i < lines.size(); ++i) {
        const QString key = CompKey(lines[i]);
        QString own, tol;
        if (key.isEmpty() || !splitValue(section.Value(key), u'~', true, own, tol)) {
            missing.push_back(i);
            continue;
        }
        // Everything up to and including the colon is kept, so the line's key does not change and
        // another template can be applied afterwards. With "-2~2@_@-4~4" the line
        // "A|1-B|2:0~1|0~1" becomes "A|1-B|2:-2~2|-4~4".
        lines[i] = lines[i].left(TCompParts(lines[i]).Colon + 1) + own + u'|' + tol;
    }
    return missing;
}

QList<TTemplateFile::Entry> TMediaTemplates::ExportComp(const QStringList& lines) {
    TTemplateFile::Section s;
    for (const QString& line : lines) {
        const QString key = CompKey(line);
        if (key.isEmpty()) continue;
        QString value = line.mid(TCompParts(line).Colon + 1).trimmed();
        const int bar = int(value.indexOf(u'|'));
        // A text without a bar is stored unchanged; ApplyComp finds no joining text in it and
        // reports the row.
        if (bar >= 0) value.replace(bar, 1, kJoin);
        s.SetValue(key, value);
    }
    return s.entries;
}

bool TMediaTemplates::WriteSection(const QString& path, const QString& name, const QList<TTemplateFile::Entry>& entries,
                                   QString* error) {
    TTemplateFile file;
    file.Load(path);
    const int at = file.IndexOf(name);
    // The new section replaces the old one as a whole: keys missing from entries disappear, and
    // the name takes the new spelling. The other sections keep their order.
    TTemplateFile::Section s{name.trimmed(), entries};
    if (at >= 0) file.sections[at] = s;
    else file.sections.append(s);
    return file.Save(path, error);
}

} // namespace dv
