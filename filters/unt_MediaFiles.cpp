/*
 * Turns media entries into the bar-separated text of the filter lines and back, and moves such
 * text to and from disk. The writers pass each name through CleanName, because the splitters cut
 * at "|" and "," without any escaping. The file methods run the stored path through ResolvePath
 * first. DefaultShotSet builds one size class, and ApplyShotSets takes a list of classes and
 * rewrites the two ranges of the matching lines in place. No state is kept between calls.
 */
#include "unt_MediaFiles.h"

#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QDir>

namespace dv {

QString TMediaFiles::CleanName(const QString& name) {
    QString s = name.trimmed();
    for (QChar& c : s)
        if (c == u'|' || c == u',' || c == u':' || c == u';' || c == u'[' || c == u']' || c == u'=' || c == u'\r'
            || c == u'\n')
            c = u'_';
    return s;
}

QString TMediaFiles::SupMediaLine(const TMediaSetList& m) {
    // Anything that does not start with Y or y, an empty check included, is written as "n".
    const QString check = m.Check.trimmed().startsWith(u'Y', Qt::CaseInsensitive) ? QStringLiteral("Y") : QStringLiteral("n");
    return QStringList{check, CleanName(m.MediaName), m.Compound.trimmed(), m.HitRange.trimmed(), m.TolRange.trimmed(),
                       m.Mode.trimmed()}
        .join(u'|');
}

bool TMediaFiles::SplitSupMediaLine(const QString& line, TMediaSetList& m) {
    // Skipping two characters drops the check and its bar, so five fields are left here and the
    // name is f[0]. A line cut at the limit may lose its last fields and then fail; m is untouched
    // in that case.
    const QStringList f = line.mid(2, 200).split(u'|');
    if (f.size() < 5) return false;
    m.Check = line.trimmed().left(1);
    m.MediaName = f[0];
    m.Compound = f[1];
    m.HitRange = f[2];
    m.TolRange = f[3];
    m.Mode = f[4];
    m.BetCount = 0;
    return true;
}

QString TMediaFiles::CompMediaLine(const TArrMediaChip& media) {
    QStringList entries;
    for (const TMediaChip& m : media) entries << CleanName(m.MediaName) + u'|' + m.ChipText.trimmed();
    return entries.join(u',');
}

TArrMediaChip TMediaFiles::SplitCompMediaLine(const QString& line) {
    TArrMediaChip out;
    if (line.size() <= 1) return out;
    for (const QString& entry : line.split(u',')) {
        const int bar = int(entry.indexOf(u'|'));
        // An entry without a bar becomes a name with an empty bet, so no entry is lost.
        if (bar < 0) out.push_back({entry, QString()});
        else out.push_back({entry.left(bar), entry.mid(bar + 1)});
    }
    return out;
}

QString TMediaFiles::CompLine(const TMediaChip& a, const TMediaChip& b, const TCompRanges& r) {
    return QStringLiteral("%1|%2-%3|%4:%5~%6|%7~%8")
        .arg(CleanName(a.MediaName), a.ChipText.trimmed(), CleanName(b.MediaName), b.ChipText.trimmed())
        .arg(r.Min)
        .arg(r.Max)
        .arg(r.TolMin)
        .arg(r.TolMax);
}

QStringList TMediaFiles::AllPairLines(const TArrMediaChip& media, const TCompRanges& r) {
    QStringList out;
    // n media give n(n-1)/2 lines, for example 6 for 4 media.
    out.reserve(qsizetype(media.size() * (media.size() > 0 ? media.size() - 1 : 0) / 2));
    for (size_t i = 0; i < media.size(); ++i)
        for (size_t j = i + 1; j < media.size(); ++j) out << CompLine(media[i], media[j], r);
    return out;
}

bool TMediaFiles::IsCompLine(const QString& line) {
    // Each search starts behind the sign found before it, which is what enforces the order; a
    // missing sign must return at once, since -1 + 1 would restart the search at the beginning.
    const int bar = int(line.indexOf(u'|'));
    if (bar < 0) return false;
    const int dash = int(line.indexOf(u'-', bar + 1));
    if (dash < 0) return false;
    const int bar2 = int(line.indexOf(u'|', dash + 1));
    if (bar2 < 0) return false;
    return line.indexOf(u':', bar2 + 1) >= 0;
}

QString TMediaFiles::ResolvePath(const QString& path) {
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    // "C:/..." and "/..." stand as they are.
    if (QDir::isAbsolutePath(p) || (p.size() > 1 && p[1] == u':')) return p;
    return TAppPath::Resolve(p);
}

bool TMediaFiles::LoadSlm(const QString& path, QString& text) {
    bool ok = false;
    text = TTextFile::ReadGbk(ResolvePath(path), &ok);
    if (!ok) text.clear();
    return ok;
}

bool TMediaFiles::SaveSlm(const QString& path, const QString& text, QString* error) {
    return TTextFile::WriteGbk(ResolvePath(path), TTextFile::ToCrLf(text), error);
}

TArrMediaChip TMediaFiles::LoadMdc(const QString& path) {
    TArrMediaChip chips;
    TChipStream::LoadMdcFile(ResolvePath(path), chips);
    // The reader gives the last line first; a list keeps the order it was saved in.
    std::reverse(chips.begin(), chips.end());
    return chips;
}

bool TMediaFiles::SaveMdc(const QString& path, const TArrMediaChip& media, QString* error) {
    QStringList lines;
    for (const TMediaChip& m : media) lines << CleanName(m.MediaName) + u'|' + m.ChipText.trimmed();
    return TTextFile::WriteGbk(ResolvePath(path), lines.join(QStringLiteral("\r\n")), error);
}

TChipShotSet TMediaFiles::DefaultShotSet(int sizeClass) {
    // Neighbouring classes share the counts 10000 and 50000; in a list in class order
    // ApplyShotSets gives 10000 to class 10 and 50000 to class 11.
    static const int32_t kCounts[12][2] = {{1, 1},       {2, 16},     {17, 32},     {33, 64},
                                          {65, 128},    {129, 256},  {257, 512},   {513, 1024},
                                          {1025, 4096}, {4097, 10000}, {10000, 50000}, {50000, 99999999}};
    const int i = std::clamp(sizeClass, 1, 12);
    TChipShotSet s;
    s.CountMin = kCounts[i - 1][0];
    s.CountMax = kCounts[i - 1][1];
    // Hit min i div 2 + 1, hit max i / 1.2 rounded half to even + 1, the tolerance one
    // further out on either side; the lists offer 0 to 7 only, so larger values are 7.
    int q = 5 * i / 6;
    // Twice the remainder is compared with the divisor 6, so the rounding stays in integers. Class
    // 3: 15 / 6 is 2 remainder 3, an exact half, and the even 2 stays, giving a hit maximum of 3;
    // class 9 goes from 7 to 8, which the clamp makes 7.
    const int r2 = 2 * (5 * i % 6);
    if (r2 > 6 || (r2 == 6 && (q & 1))) ++q;
    s.HitMin = std::clamp(i / 2 + 1, 0, 7);
    s.HitMax = std::clamp(q + 1, 0, 7);
    s.TolMin = std::clamp(i / 2, 0, 7);
    s.TolMax = std::clamp(q + 2, 0, 7);
    return s;
}

int TMediaFiles::ApplyShotSets(QStringList& lines, const TArrChipShotSet& sets, const std::vector<int>* rows) {
    int changed = 0;
    auto apply = [&](int row) {
        if (row < 0 || row >= lines.size()) return;
        TMediaSetList m;
        if (!SplitSupMediaLine(lines[row], m)) return;
        int32_t count = 0;
        try {
            // A compound that cannot be counted leaves its line unchanged and does not stop the
            // other rows.
            count = TAChipFunc::GetStrChipCount(m.Compound);
        } catch (const EConvertError&) {
            return;
        }
        for (const TChipShotSet& s : sets) {
            if (count < s.CountMin || count > s.CountMax) continue;
            m.HitRange = QStringLiteral("%1-%2").arg(s.HitMin).arg(s.HitMax);
            m.TolRange = QStringLiteral("%1-%2").arg(s.TolMin).arg(s.TolMax);
            // Only the two ranges change: the rest of the line stays as written.
            QStringList f = lines[row].split(u'|');
            // The whole line is split here, check included, so the ranges stand one index higher
            // than in SplitSupMediaLine.
            f[3] = m.HitRange;
            f[4] = m.TolRange;
            lines[row] = f.join(u'|');
            ++changed;
            return;
        }
    };
    // A null pointer means all lines, an empty vector none.
    if (rows) {
        for (int r : *rows) apply(r);
    } else {
        for (int r = 0; r < lines.size(); ++r) apply(r);
    }
    return changed;
}

} // namespace dv
