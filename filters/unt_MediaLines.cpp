/*
 * Edits, sorts, checks and creates lists of super-media lines, and exchanges media with the
 * database. The text line itself is the record: a field edit splits it at "|", changes one field
 * and joins it again, so the other fields stay as written. Such edits silently pass over lines
 * with fewer than six fields, while Validate reports lines that do not split. The database methods
 * fetch the connection anew through openDb; without one the readers return an empty list and
 * SaveIssueMedia lists every name as failed.
 */
#include "unt_MediaLines.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_AChipFunc_Base.h"
#include "unt_CatalogueLines.h"
#include "unt_Filter_Base.h"
#include "unt_LotteryVar.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <bit>

namespace dv {
namespace {

// "a-b" with both bounds integers.
bool dashRange(const QString& text, int32_t& a, int32_t& b) {
    // The first "-" divides the bounds, and at most two characters behind it are read for the
    // upper one. Nothing here requires a to be at most b.
    const int p = int(text.indexOf(u'-'));
    return p >= 0 && ParseInt32(text.left(p), a) && ParseInt32(text.mid(p + 1, 2), b);
}

int32_t betCount(const QString& compound) {
    try {
        return TAChipFunc::GetStrChipCount(compound);
    } catch (const std::exception&) {
        // A compound that cannot be counted gets 0, so it sorts to the front and does not break
        // off the sort.
        return 0;
    }
}

// An invalid connection stands for "not open"; callers test isValid before they query.
QSqlDatabase openDb() { return ::dmLottery && ::dmLottery->IsOpen() ? ::dmLottery->conShare() : QSqlDatabase(); }

template <class Key>
void stableSortBy(QStringList& lines, Key key) {
    // The key is computed once per line and kept beside it, since counting a compound in every
    // comparison would repeat the work. Lines with equal keys keep their order.
    std::vector<std::pair<decltype(key(QString())), QString>> v;
    v.reserve(size_t(lines.size()));
    for (const QString& l : lines) v.emplace_back(key(l), l);
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < lines.size(); ++i) lines[i] = v[size_t(i)].second;
}

QString field(const QString& line, int i) { return line.section(u'|', i, i); }

} // namespace

void TMediaLines::SetCheck(QString& line, bool on) {
    // The first character is overwritten in place, so an empty line has nothing to set.
    if (line.isEmpty()) return;
    line[0] = on ? u'Y' : u'n';
}

void TMediaLines::SetAllChecks(QStringList& lines, bool on) {
    for (QString& l : lines) SetCheck(l, on);
}

void TMediaLines::InvertChecks(QStringList& lines) {
    // Only an upper-case Y counts as checked; any other first character turns into Y.
    for (QString& l : lines) SetCheck(l, !l.startsWith(u'Y'));
}

void TMediaLines::RemoveBacks(QStringList& lines) {
    for (QString& l : lines) {
        QStringList f = l.split(u'|');
        if (f.size() < 6) continue;
        QString front, back;
        // The back part is split off and dropped; only the front text returns to the line.
        TAChipFuncBase::SplitChipStr(f[Compound], front, back);
        f[Compound] = front;
        l = f.join(u'|');
    }
}

void TMediaLines::ShiftBound(QStringList& lines, const QList<int>& rows, TPart part, int delta) {
    if (part == ModePart) return;
    const int at = (part == HitMin || part == HitMax) ? HitRange : TolRange;
    for (int r : rows) {
        if (r < 0 || r >= lines.size()) continue;
        QStringList f = lines[r].split(u'|');
        int32_t a = 0, b = 0;
        if (f.size() < 6 || !dashRange(f[at], a, b)) continue;
        int32_t& v = (part == HitMin || part == TolMin) ? a : b;
        // Only the chosen bound moves, and it stops at 0 and 7: "2-4" with HitMax and delta 1
        // becomes "2-5", while a 7 stays 7.
        v = std::clamp(v + delta, 0, 7);
        f[at] = QStringLiteral("%1-%2").arg(a).arg(b);
        lines[r] = f.join(u'|');
    }
}

// The value is written as given, without the clamp of ShiftBound, so the caller supplies one
// within the range. For ModePart it is a switch: nonzero means delete, 0 keep.
void TMediaLines::SetPart(QStringList& lines, const QList<int>& rows, TPart part, int value) {
    for (int r : rows) {
        if (r < 0 || r >= lines.size()) continue;
        QStringList f = lines[r].split(u'|');
        if (f.size() < 6) continue;
        if (part == ModePart) {
            f[Mode] = value ? QStringLiteral("删除") : QStringLiteral("保留");
        } else {
            const int at = (part == HitMin || part == HitMax) ? HitRange : TolRange;
            // A range that does not read takes the new bound on both sides.
            int32_t a = value, b = value;
            // The result can be ignored because both bounds already hold the new value: "2-4" with
            // a maximum of 6 becomes "2-6", while "x" with 3 becomes "3-3".
            dashRange(f[at], a, b);
            ((part == HitMin || part == TolMin) ? a : b) = value;
            f[at] = QStringLiteral("%1-%2").arg(a).arg(b);
        }
        lines[r] = f.join(u'|');
    }
}

void TMediaLines::SortByCount(QStringList& lines) {
    stableSortBy(lines, [](const QString& l) { return betCount(field(l, Compound)); });
}

void TMediaLines::SortByName(QStringList& lines) {
    // Names compare by character code, not by the rules of a language.
    stableSortBy(lines, [](const QString& l) { return field(l, Name); });
}

// An empty result with firstBad -1 means that nothing was found. One line may give several
// reasons, and firstBad is the lowest index among them.
QStringList TMediaLines::Validate(const QStringList& lines, int& firstBad) {
    QStringList reasons;
    firstBad = -1;
    auto bad = [&](int i, const QString& why) {
        reasons << why;
        if (firstBad < 0 || i < firstBad) firstBad = i;
    };
    std::vector<TMediaSetList> m(size_t(lines.size()));
    std::vector<bool> split(size_t(lines.size()), false);
    // All lines are split beforehand because the duplicate check of a line reads the fields of the
    // lines after it.
    for (int i = 0; i < lines.size(); ++i) split[size_t(i)] = TMediaFiles::SplitSupMediaLine(lines[i], m[size_t(i)]);
    for (int i = 0; i < lines.size(); ++i) {
        const TMediaSetList& a = m[size_t(i)];
        const QString no = QStringLiteral("第 %1 个媒体数据：").arg(i + 1);
        if (!split[size_t(i)]) {
            bad(i, no + QStringLiteral("必须有 选择|媒体名称|推荐投注|匹配范围|容错范围|操作 六项。"));
            continue;
        }
        // A complaint about the bet text ends the checks of this line, its duplicate search
        // included.
        const QString complaint = TAChipFunc::CheckChipText(a.Compound.trimmed());
        if (!complaint.isEmpty()) {
            bad(i, complaint);
            continue;
        }
        // What the filter's preparation would refuse.
        uint64_t mask = 0;
        QString why;
        int32_t x = 0, y = 0;
        // The empty compound is tested first so that it gets its own message and BetMask is not
        // asked.
        if (a.Compound.trimmed().isEmpty()) bad(i, no + QStringLiteral("没有推荐投注。"));
        else if (!TCatalogueLines::BetMask(a.Compound, mask, why)) bad(i, no + why);
        if (!dashRange(a.HitRange, x, y)) bad(i, no + QStringLiteral("匹配范围“%1”必须写成 下限-上限。").arg(a.HitRange));
        if (!dashRange(a.TolRange, x, y)) bad(i, no + QStringLiteral("容错范围“%1”必须写成 下限-上限。").arg(a.TolRange));
        // Looking only at later lines reports each pair once, at its first line; three equal lines
        // give three reasons. The name must match exactly, the compound apart from outer blanks.
        for (int j = i + 1; j < lines.size(); ++j) {
            const TMediaSetList& b = m[size_t(j)];
            if (!split[size_t(j)] || b.MediaName != a.MediaName || b.Compound.trimmed() != a.Compound.trimmed()) continue;
            bad(i, QStringLiteral("出错原因：过滤条件中包含重复媒体推荐数据！\r\n第 %1 与第 %2 个媒体数据重复。").arg(i + 1).arg(j + 1));
        }
    }
    return reasons;
}

QStringList TMediaLines::LinesForBets(const QStringList& bets, const QString& name, const TMediaSetList& like) {
    QStringList out;
    out.reserve(bets.size());
    // The template supplies the ranges and the mode; check, name and compound are replaced.
    TMediaSetList m = like;
    m.Check = QStringLiteral("Y");
    m.MediaName = name;
    for (const QString& b : bets) {
        m.Compound = b.trimmed();
        out << TMediaFiles::SupMediaLine(m);
    }
    return out;
}

QStringList TMediaLines::LinesForMedia(const TArrMediaChip& media, const TMediaSetList& like) {
    QStringList out;
    out.reserve(qsizetype(media.size()));
    TMediaSetList m = like;
    m.Check = QStringLiteral("Y");
    for (const TMediaChip& c : media) {
        m.MediaName = c.MediaName;
        m.Compound = c.ChipText.trimmed();
        out << TMediaFiles::SupMediaLine(m);
    }
    return out;
}

// A failed query also gives an empty list, so the caller cannot tell it from an issue without
// media.
TArrMediaChip TMediaLines::IssueMedia(const QString& issue) {
    TArrMediaChip out;
    QSqlDatabase db = openDb();
    if (!db.isValid()) return out;
    QSqlQuery q(db);
    // Rows are read once from first to last, so the driver need not cache them; this has to be set
    // before the query runs.
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT MediaName, Commend FROM FL_MediaCommend WHERE LotIssue = ? ORDER BY MediaName")))
        return out;
    q.addBindValue(issue.trimmed());
    if (!q.exec()) return out;
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

TArrMediaChip TMediaLines::DrawHistory() {
    TArrMediaChip out;
    QSqlDatabase db = openDb();
    if (!db.isValid()) return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT LotIssue, Result, Result2 FROM FL_Issue ORDER BY LotIssue"))) return out;
    while (q.next()) {
        const QString result = q.value(1).toString().trimmed();
        if (result.size() < 7) continue;
        // The issue takes the place of the media name, so draws can be used like any media list.
        out.push_back({q.value(0).toString().trimmed(), TAChipFuncBase::JoinChipStr(result, q.value(2).toString())});
    }
    return out;
}

// Each line ends in exactly one of Saved, Existing or Failed, and a failed line does not stop the
// following ones.
TMediaLines::TSaveResult TMediaLines::SaveIssueMedia(const QString& issue, const QStringList& lines) {
    TSaveResult r;
    QSqlDatabase db = openDb();
    if (!db.isValid()) {
        for (const QString& l : lines) r.Failed << field(l, Name);
        return r;
    }
    QSet<QString> taken;
    // Names are trimmed here because CleanName trims the new ones they are compared with.
    for (const TMediaChip& c : IssueMedia(issue)) taken.insert(c.MediaName.trimmed());
    QSqlQuery q(db);
    const bool prepared = q.prepare(
        QStringLiteral("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES (?, ?, ?, ?)"));
    for (const QString& l : lines) {
        TMediaSetList m;
        const bool ok = TMediaFiles::SplitSupMediaLine(l, m);
        // When the split fails, m still has its empty name, so a malformed line is listed under
        // the placeholder for a missing name.
        const QString name = TMediaFiles::CleanName(m.MediaName);
        if (!ok || name.isEmpty()) {
            r.Failed << (name.isEmpty() ? QStringLiteral("（无名称）") : name);
            continue;
        }
        if (taken.contains(name)) {
            r.Existing << name;
            continue;
        }
        int32_t count = 0;
        try {
            count = TAChipFunc::GetStrChipCount(m.Compound.trimmed());
        } catch (const std::exception&) {
            r.Failed << name;
            continue;
        }
        // A failed prepare is judged only here, so names that already exist are still listed as
        // existing.
        if (!prepared) {
            r.Failed << name;
            continue;
        }
        q.bindValue(0, issue.trimmed());
        q.bindValue(1, name);
        q.bindValue(2, m.Compound.trimmed());
        q.bindValue(3, count);
        if (!q.exec()) {
            r.Failed << name;
            continue;
        }
        // A second line with the same name in this list then counts as existing and is not
        // inserted twice.
        taken.insert(name);
        ++r.Saved;
    }
    return r;
}

QString TMediaLines::SaveReport(const TSaveResult& r) {
    QString text = QStringLiteral("媒体推荐数据保存完毕，本次共计保存成功：%1 个媒体推荐数据！").arg(r.Saved);
    if (!r.Existing.isEmpty())
        text += QStringLiteral("\r\n\r\n以下 %1 个媒体名称本期已经存在，没有保存（请改用其他名称）：\r\n").arg(r.Existing.size())
              + r.Existing.join(QStringLiteral("、"));
    if (!r.Failed.isEmpty())
        text += QStringLiteral("\r\n\r\n以下 %1 个媒体推荐数据无法保存（名称为空或推荐投注有误）：\r\n").arg(r.Failed.size())
              + r.Failed.join(QStringLiteral("、"));
    return text;
}

TMediaLines::TCodeStat TMediaLines::CountFrontCodes(const QStringList& compounds) {
    TCodeStat s;
    for (const QString& c : compounds) {
        uint64_t mask = 0;
        QString why;
        if (!TCatalogueLines::BetMask(c, mask, why)) {
            ++s.Skipped;
            continue;
        }
        // Only the 35 front bits are kept, so back numbers enter neither the counts nor the total.
        mask &= (uint64_t(1) << 35) - 1;
        // Total sums numbers, not compounds. For the bits 101 it grows by 2, then Counts[0] and
        // Counts[2] each grow by 1, as mask & (mask - 1) clears the lowest set bit each round.
        s.Total += std::popcount(mask);
        while (mask) {
            ++s.Counts[size_t(std::countr_zero(mask))];
            mask &= mask - 1;
        }
    }
    return s;
}

QString TMediaLines::ShareText(int64_t count, int64_t total) {
    if (total <= 0) return QStringLiteral("0.00%");
    // Hundredths of a per cent, rounded half up on the exact quotient.
    const int64_t h = (count * 20000 + total) / (2 * total);
    QString t = QString::number(h / 100);
    // Trailing zeros are dropped and a leading one is kept: 1250 gives "12.5%", 5 gives "0.05%"
    // and 10000 gives "100%".
    if (const int64_t frac = h % 100; frac != 0)
        t += (frac % 10 == 0) ? QStringLiteral(".%1").arg(frac / 10) : QStringLiteral(".%1").arg(frac, 2, 10, QChar(u'0'));
    return t + u'%';
}

} // namespace dv
