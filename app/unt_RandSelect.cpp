/*
 * Cuts the current result down in one pass: Run reads every record into a list of masks, lets the
 * chosen page reduce that list in memory, and writes the remainder back through a chip writer. Bad
 * input returns early with a warning and leaves the stream untouched, because nothing is written
 * before the common end of the three branches. The helpers beside it build the report text and
 * maintain the sorted row list that the deletion page passes in.
 */
#include "unt_RandSelect.h"

#include "unt_ChipStream.h"
#include "unt_ProgressSink.h"
#include "unt_ResultTools.h"

#include <QRandomGenerator>
#include <algorithm>

namespace dv {
namespace {
// Shared by the custom and the deletion page; the random page has its own texts because it also
// names the edit to focus.
constexpr const char* kBadParam = "对不起，请正确设置选注参数！";

// An empty edit counts as 0.
bool ReadNumber(const QString& text, int64_t& v) {
    if (text.trimmed().isEmpty()) {
        v = 0;
        return true;
    }
    bool ok = false;
    v = text.trimmed().toLongLong(&ok);
    return ok;
}

int64_t Bets(const std::vector<uint64_t>& m) {
    int64_t n = 0;
    for (uint64_t x : m) n += ChipBetCount(x);
    return n;
}
} // namespace

QString TRandSelectFunc::ReportText(int64_t before, int64_t after) {
    return QStringLiteral("自由选注处理完成！\r\n\r\n") + QStringLiteral("处理前注数：") + QString::number(before)
           + QStringLiteral(" 注") + "\r\n" + QStringLiteral("处理后注数：") + QString::number(after)
           + QStringLiteral(" 注") + "\r\n\r\n" + QStringLiteral("自由选注后的投注结果将无法保证中奖，请谨慎使用！");
}

// Walks to the first entry that is not smaller: with 3 and 8 present, 5 goes in before 8, a second
// 8 returns at the equality test, and 9 falls through to the append. This works only while the
// list is already ascending, so rows should be added through here.
void TRandSelectFunc::AddRowNumber(QStringList& rows, const QString& text) {
    bool ok = false;
    const int64_t v = text.trimmed().toLongLong(&ok);
    if (!ok || v <= 0) return;
    for (int i = 0; i < rows.size(); ++i) {
        const int64_t r = rows[i].toLongLong();
        if (r == v) return;
        if (r > v) {
            rows.insert(i, QString::number(v));
            return;
        }
    }
    rows << QString::number(v);
}

TRandSelectOutcome TRandSelectFunc::Run(TChipStream& s, const TRandSelectParams& p, IProgressSink& progress,
                                        const std::function<void()>& beforeWrite) {
    TRandSelectOutcome out;
    std::vector<uint64_t> list = TResultTools::ReadMasks(s);
    // The random page counts and samples single bets, so compounds are split first. The other two
    // pages address whole records and keep compounds intact, otherwise their row numbers would no
    // longer match the result.
    if (p.Page == TRandSelectParams::Random && s.CompoundCount > 0) list = TResultTools::ExpandSingles(list);
    out.Before = s.TotalBets;
    const int64_t count = int64_t(list.size());

    if (p.Page == TRandSelectParams::Random) {
        int64_t n = 0;
        if (p.MoneyLimit) {
            bool ok = false;
            const int64_t money = p.Money.trimmed().toLongLong(&ok);
            if (!ok || money < 0) {
                out.Warning = QStringLiteral("对不起，请正确设置投注金额！");
                out.FocusEdit = QStringLiteral("edtMoney1");
                return out;
            }
            // Below the price of one bet nothing could be kept: say so instead of emptying the result.
            if (money < 2) {
                out.Warning = QStringLiteral("对不起，投注金额不能少于一注的金额（2元）！");
                out.FocusEdit = QStringLiteral("edtMoney1");
                return out;
            }
            // One bet costs 2 yuan and an odd yuan is dropped: 2001 gives 1000 bets.
            n = money / 2;
        } else {
            // The upper limit of bounded is exclusive and must not be zero, hence the separate
            // case for an empty list.
            n = count > 0 ? int64_t(QRandomGenerator::global()->bounded(quint64(count))) : 0;
        }
        progress.SetInfo(QStringLiteral("正在进行自由选注，请稍等..."));
        std::vector<uint64_t> cand;
        if (p.Scope == TRandSelectParams::Spread) {
            // The integer step can yield more candidates than wanted: 10 bets for n = 3 give step
            // 3 and rows 0, 3, 6, 9, and the cut below drops the last. With n above the count the
            // division gives 0, which the lower limit of 1 turns into "take all".
            const int64_t step = std::max<int64_t>(1, n > 0 ? count / n : 1);
            for (int64_t i = 0; i < count; i += step) cand.push_back(list[size_t(i)]);
        } else {
            for (int64_t i = 0; i < count; ++i) {
                // The index is 0-based while rows are numbered from 1, so Odd keeps indexes 0, 2,
                // 4, which are rows 1, 3, 5.
                if (p.Scope == TRandSelectParams::Odd && i % 2 != 0) continue;
                if (p.Scope == TRandSelectParams::Even && i % 2 == 0) continue;
                cand.push_back(list[size_t(i)]);
            }
            // Shuffling first makes the cut to n a random sample without repeats. The kept bets
            // are also written in shuffled order, unlike the evenly spread sample, which keeps the
            // original one.
            std::shuffle(cand.begin(), cand.end(), *QRandomGenerator::global());
        }
        // Fewer candidates than n are all kept; the resize must only ever shrink, since growing
        // would append zero masks.
        if (int64_t(cand.size()) > n) cand.resize(size_t(n));
        list.swap(cand);
        out.After = Bets(list);
    } else if (p.Page == TRandSelectParams::Custom) {
        int64_t a = 0, b = 0;
        // Only the pair of edits belonging to the chosen mode is parsed, so unreadable text in the
        // other pair does not refuse the run.
        if (!ReadNumber(p.FromTo ? p.FromID : p.CountMin, a) || !ReadNumber(p.FromTo ? p.ToID : p.CountMax, b)) {
            out.Warning = QString::fromUtf8(kBadParam);
            return out;
        }
        progress.SetInfo(QStringLiteral("正在进行自由选注，请稍等..."));
        std::vector<uint64_t> kept;
        int64_t removed = 0;
        for (int64_t i = 0; i < count; ++i) {
            const uint64_t m = list[size_t(i)];
            const int64_t bets = ChipBetCount(m);
            // Both ranges are inclusive. The first compares the 1-based row, the second the number
            // of single bets within the record, so a record is kept or removed as a whole.
            const bool keep = p.FromTo ? (i + 1 >= a && i + 1 <= b) : (bets >= a && bets <= b);
            if (keep) kept.push_back(m);
            else removed += bets;
        }
        list.swap(kept);
        out.After = out.Before - removed;
    } else {
        std::vector<int64_t> rows;
        for (const QString& r : p.Rows) {
            bool ok = false;
            rows.push_back(r.trimmed().toLongLong(&ok));
            // One unreadable entry refuses the whole deletion, whereas a number outside the result
            // is merely skipped further down.
            if (!ok) {
                out.Warning = QString::fromUtf8(kBadParam);
                return out;
            }
        }
        progress.SetInfo(QStringLiteral("正在进行自由选注，请稍等..."));
        // Marking first and copying afterwards keeps the row numbers valid during the deletion and
        // makes repeated or unsorted entries harmless.
        std::vector<uint8_t> drop(list.size(), 0);
        for (int64_t r : rows)
            if (r >= 1 && r <= count) drop[size_t(r - 1)] = 1;
        std::vector<uint64_t> kept;
        for (size_t i = 0; i < list.size(); ++i)
            if (!drop[i]) kept.push_back(list[i]);
        list.swap(kept);
        out.After = Bets(list);
    }
    // The last moment at which the stream still holds the old records; every refusal has already
    // returned.
    if (beforeWrite) beforeWrite();
    TChipWriter w(s);
    for (uint64_t m : list) w.AddMask(m);
    w.Commit(out.After, w.CompoundCount());
    out.Done = true;
    return out;
}

} // namespace dv
