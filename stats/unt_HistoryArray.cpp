/*
 * Turns the rows of FL_Issue into an in-memory array of decoded draws and answers look-ups on it.
 * Load runs the query and hands the rows to LoadRows, which sorts, decodes and counts into local
 * containers and moves them into the members only when every drawn row was readable. The frequency
 * and window methods subtract two entries of the running totals in cum_, so they need a successful
 * load first. LoadMissRows matches stored rows to draws by issue text, so it comes after a load,
 * and each new load drops what it had read.
 */
#include "unt_HistoryArray.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace dv {

namespace {

// 1 is counted as a prime here; the prime total in cum_ rests on this list.
bool BackPrime(int v) { return v == 1 || v == 2 || v == 3 || v == 5 || v == 7 || v == 11; }

// The query object is rebuilt on the shared connection, and forward-only is set before exec
// because Qt applies it only to a statement run afterwards. The error pointer may be null; the
// return value alone then tells of the failure.
bool OpenQuery(QSqlQuery& q, const QString& sql, QString* error) {
    if (!dmLottery || !dmLottery->IsOpen()) {
        if (error) *error = QStringLiteral("数据库尚未打开，无法读取历史开奖数据！");
        return false;
    }
    q = QSqlQuery(dmLottery->conShare());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error) *error = QStringLiteral("读取历史开奖数据失败：") + q.lastError().text();
        return false;
    }
    return true;
}

// Decodes one drawn row; False with a message naming the issue when its numbers are not 5 front
// numbers and at most 2 back numbers.
bool Decode(const THistoryRow& row, THistoryDraw& d, QString* error) {
    // The text fields are filled before anything can fail, so that the message built by bad can
    // already name the issue and its numbers.
    d.Issue = row.Issue.trimmed();
    d.Result = row.Result.trimmed();
    d.Result2 = row.Result2.trimmed();
    d.Result3 = row.Result3.trimmed();
    auto bad = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("第%1期的开奖号码“%2”无法读取：%3")
                         .arg(d.Issue, TAChipFunc::JoinChipStr(d.Result, d.Result2), why);
        return false;
    };
    // StrToBinChip reports unreadable text by throwing EConvertError; it is turned into the same
    // False and message as the count checks.
    try {
        TAChipFunc::StrToBinChip(TAChipFunc::JoinChipStr(d.Result, d.Result2), d.Bits);
        const uint64_t m = ChipMask(d.Bits);
        d.Front = m & kFrontMaskBits;
        // Back numbers start at bit 40 of the mask; the shift makes number m bit m-1, as HasBack
        // expects.
        d.Back = uint16_t((m & kBackMaskBits) >> 40);
        // A mask holds a number once, so a repeated front number leaves fewer than 5 bits and is
        // refused here.
        if (std::popcount(d.Front) != 5) return bad(QStringLiteral("前区应为5个不同的号码"));
        if (std::popcount(d.Back) > 2) return bad(QStringLiteral("后区最多2个号码"));
        TAChipFunc::BinChipToCodes(d.Bits, d.Codes);
        d.BackCount = 0;
        // The mask forgets the order of the text, so each back field is decoded on its own. The
        // leading "+" puts it in the back part: "07 03" gives bit 6, then bit 2, and BackInText
        // becomes 7, 3.
        for (const QString& field : d.Result2.split(u' ', Qt::SkipEmptyParts)) {
            TBinChipF one;
            TAChipFunc::StrToBinChip(QStringLiteral("+") + field, one);
            const uint64_t b = (ChipMask(one) & kBackMaskBits) >> 40;
            if (b && d.BackCount < 2) d.BackInText[d.BackCount++] = uint8_t(std::countr_zero(b) + 1);
        }
        d.Back3 = 0;
        if (!d.Result3.isEmpty()) {
            TBinChipF b3;
            TAChipFunc::StrToBinChip(QStringLiteral("+") + d.Result3, b3);
            d.Back3 = uint16_t((ChipMask(b3) & kBackMaskBits) >> 40);
        }
    } catch (const EConvertError& e) {
        return bad(e.message());
    }
    return true;
}

} // namespace

QString THistoryDraw::JoinedText() const { return TAChipFunc::JoinChipStr(Result, Result2); }

// The values are only copied as text here; LoadRows sorts them again, so the ORDER BY is not what
// the look-ups rely on.
bool THistoryArray::Load(QString* error) {
    QSqlQuery q;
    if (!OpenQuery(q, QStringLiteral("SELECT LotIssue, Result, Result2, Result3 FROM FL_Issue ORDER BY LotIssue"),
                   error))
        return false;
    std::vector<THistoryRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return LoadRows(rows, error);
}

bool THistoryArray::LoadRows(const std::vector<THistoryRow>& input, QString* error) {
    std::vector<const THistoryRow*> rows;
    rows.reserve(input.size());
    for (const THistoryRow& r : input) rows.push_back(&r);
    // The binary searches compare trimmed issue texts, so the rows must be ordered by exactly that
    // text. Sorting pointers avoids moving the strings, and rows with equal issues keep their
    // input order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const THistoryRow* a, const THistoryRow* b) { return a->Issue.trimmed() < b->Issue.trimmed(); });

    std::vector<THistoryDraw> draws;
    QStringList all;
    draws.reserve(rows.size());
    all.reserve(qsizetype(rows.size()));
    for (const THistoryRow* r : rows) {
        // An issue not drawn yet is listed here but gets no draw, so a position in allIssues_ is
        // not an index into draws_.
        all << r->Issue.trimmed();
        if (r->Result.trimmed().isEmpty()) continue;  // not drawn yet
        THistoryDraw d;
        if (!Decode(*r, d, error)) return false;
        draws.push_back(std::move(d));
    }

    // Entry i holds the totals of the draws before i, hence one entry more than there are draws.
    // The totals of draws lo to hi-1 are then cum[hi] minus cum[lo], whatever the window's length.
    std::vector<std::array<int32_t, kCum>> cum(draws.size() + 1);
    cum[0].fill(0);
    for (size_t i = 0; i < draws.size(); ++i) {
        cum[i + 1] = cum[i];
        const THistoryDraw& d = draws[i];
        for (int n = 1; n <= 35; ++n) cum[i + 1][size_t(n - 1)] += d.HasFront(n);
        for (int m = 1; m <= 12; ++m) cum[i + 1][size_t(35 + m - 1)] += d.HasBack(m);
        // These four totals run over the back values in the text, not over the mask: slot 47
        // counts them, 48 the odd ones, 49 the primes and 50 those above 8.
        for (int k = 0; k < d.BackCount; ++k) {
            const int v = d.BackInText[size_t(k)];
            cum[i + 1][47] += 1;
            cum[i + 1][48] += v % 2;
            cum[i + 1][49] += BackPrime(v);
            cum[i + 1][50] += v > 8;
        }
    }

    // No return with False follows from here on, so a failed load never leaves old and new members
    // mixed.
    draws_ = std::move(draws);
    allIssues_ = std::move(all);
    cum_ = std::move(cum);
    byIssue_.clear();
    byIssue_.reserve(qsizetype(draws_.size()));
    // If an issue occurs twice, the later index replaces the earlier one.
    for (int i = 0; i < Count(); ++i) byIssue_.insert(draws_[size_t(i)].Issue, i);
    // Missing counts are stored by draw index, and the indexes may mean other draws now.
    miss_.clear();
    hasMiss_.clear();
    missLoaded_ = false;
    return true;
}

// The column order fixes the positions read below: 0 is the issue, 1 to 4 the sums, 5 to 39 MissR1
// to MissR35, and 40 to 51 MissB1 to MissB12.
bool THistoryArray::LoadMissRows(QString* error) {
    QString cols = QStringLiteral("LotIssue, MissSumR, MissSumRB, InheritNumR, InheritNumRB");
    for (int i = 1; i <= 35; ++i) cols += QStringLiteral(", MissR%1").arg(i);
    for (int i = 1; i <= 12; ++i) cols += QStringLiteral(", MissB%1").arg(i);
    QSqlQuery q;
    if (!OpenQuery(q, QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM FL_KJStat"), error)) return false;
    std::vector<TMissRow> miss(draws_.size());
    std::vector<uint8_t> has(draws_.size(), 0);
    // Values outside 32 bits are held at the nearest limit instead of wrapping round.
    auto int32 = [&](int col) {
        const qlonglong v = q.value(col).toLongLong();
        return int32_t(std::clamp<qlonglong>(v, INT32_MIN, INT32_MAX));
    };
    while (q.next()) {
        const int i = IndexOf(q.value(0).toString().trimmed());
        // A stored row whose issue is not a drawn one has no slot and is passed over.
        if (i < 0) continue;
        TMissRow& r = miss[size_t(i)];
        r.MissSumR = int32(1);
        r.MissSumRB = int32(2);
        r.InheritNumR = int32(3);
        r.InheritNumRB = int32(4);
        for (int n = 0; n < 35; ++n) r.Front[size_t(n)] = int32(5 + n);
        for (int m = 0; m < 12; ++m) r.Back[size_t(m)] = int32(40 + m);
        has[size_t(i)] = 1;
    }
    miss_ = std::move(miss);
    hasMiss_ = std::move(has);
    missLoaded_ = true;
    return true;
}

// An index outside the draws is ignored. The first call makes room for all draws, and the others
// stay marked as having no row.
void THistoryArray::SetMissRow(int index, const TMissRow& row) {
    if (index < 0 || index >= Count()) return;
    if (miss_.size() != draws_.size()) {
        miss_.assign(draws_.size(), TMissRow{});
        hasMiss_.assign(draws_.size(), 0);
    }
    miss_[size_t(index)] = row;
    hasMiss_[size_t(index)] = 1;
    missLoaded_ = true;
}

int THistoryArray::IndexOf(const QString& issue) const {
    const auto it = byIssue_.constFind(issue.trimmed());
    return it == byIssue_.constEnd() ? -1 : it.value();
}

// The issue need not exist. With draws 001 and 003, "002" gives 1 here and 1 from CountAtOrBefore,
// while "003" gives 1 and 2.
int THistoryArray::CountBefore(const QString& issue) const {
    const QString key = issue.trimmed();
    return int(std::lower_bound(draws_.begin(), draws_.end(), key,
                                [](const THistoryDraw& d, const QString& k) { return d.Issue < k; })
               - draws_.begin());
}

int THistoryArray::CountAtOrBefore(const QString& issue) const {
    const QString key = issue.trimmed();
    return int(std::upper_bound(draws_.begin(), draws_.end(), key,
                                [](const QString& k, const THistoryDraw& d) { return k < d.Issue; })
               - draws_.begin());
}

const TMissRow* THistoryArray::MissRow(int index) const {
    if (index < 0 || size_t(index) >= hasMiss_.size() || !hasMiss_[size_t(index)]) return nullptr;
    return &miss_[size_t(index)];
}

QStringList THistoryArray::IssuesNewestFirst() const {
    QStringList out = allIssues_;
    std::reverse(out.begin(), out.end());
    return out;
}

// The search runs on the ascending list, undrawn issues included, so a positive k moves to newer
// issues and a negative k to older ones.
QString THistoryArray::IssueAfter(const QString& issue, int k) const {
    const QString key = issue.trimmed();
    const auto it = std::lower_bound(allIssues_.begin(), allIssues_.end(), key);
    if (it == allIssues_.end() || *it != key) return {};
    const qsizetype pos = (it - allIssues_.begin()) + k;
    return pos >= 0 && pos < allIssues_.size() ? allIssues_[pos] : QString();
}

std::vector<int> THistoryArray::AscendingRange(const QString& first, const QString& last) const {
    std::vector<int> out;
    const int lo = CountBefore(first), hi = CountAtOrBefore(last);
    for (int i = lo; i < hi; ++i) out.push_back(i);
    return out;
}

// Equal texts take the second branch, where reversing a single draw changes nothing.
std::vector<int> THistoryArray::Range(const QString& a, const QString& b) const {
    const QString ta = a.trimmed(), tb = b.trimmed();
    if (ta < tb) return AscendingRange(ta, tb);
    std::vector<int> out = AscendingRange(tb, ta);
    std::reverse(out.begin(), out.end());
    return out;
}

// The window ends just before the draw at index: index 100 with n 30 covers draws 70 to 99.
// Passing Count() covers the newest n draws, and a negative n gives an empty window with zero
// counts.
void THistoryArray::FrontFrequencies(int index, int n, TNumCounters& counters) const {
    counters.fill(0);
    const int hi = std::clamp(index, 0, Count());
    const int lo = std::max(0, hi - std::max(0, n));
    for (int k = 1; k <= 35; ++k) counters[size_t(k)] = cum_[size_t(hi)][size_t(k - 1)] - cum_[size_t(lo)][size_t(k - 1)];
}

void THistoryArray::BackFrequencies(int index, int n, TNumCounters& counters) const {
    counters.fill(0);
    const int hi = std::clamp(index, 0, Count());
    const int lo = std::max(0, hi - std::max(0, n));
    for (int k = 1; k <= 12; ++k)
        counters[size_t(k)] = cum_[size_t(hi)][size_t(35 + k - 1)] - cum_[size_t(lo)][size_t(35 + k - 1)];
}

THistoryArray::TBackWindow THistoryArray::BackWindow(int index, int n) const {
    TBackWindow w;
    const int hi = std::clamp(index, 0, Count());
    const int lo = std::max(0, hi - std::max(0, n));
    w.Count = cum_[size_t(hi)][47] - cum_[size_t(lo)][47];
    w.Odd = cum_[size_t(hi)][48] - cum_[size_t(lo)][48];
    w.Prime = cum_[size_t(hi)][49] - cum_[size_t(lo)][49];
    w.Big = cum_[size_t(hi)][50] - cum_[size_t(lo)][50];
    // The first two values, newest first: almost always both numbers of the draw before.
    int taken = 0;
    // A draw with fewer than two back values lets the walk go on to older draws, but not past the
    // start of the window.
    for (int i = hi - 1; i >= lo && taken < 2; --i) {
        const THistoryDraw& d = draws_[size_t(i)];
        for (int k = 0; k < d.BackCount && taken < 2; ++k) {
            (taken == 0 ? w.First : w.Second) = d.BackInText[size_t(k)];
            ++taken;
        }
    }
    return w;
}

} // namespace dv
