/*
 * Picks k of n numbered items and stores the surviving combinations as rows of item numbers in one
 * flat byte array. The setters turn label text into bankers and group rules; Execute sizes the
 * array for the largest possible number of rows, then Enumerate builds each combination in Current
 * and asks a mode-specific test whether to keep it. Labels have to be set before bankers or
 * groups, because those are looked up by label. The two readers at the end turn the rows into
 * label lines or bet records and rely on ResultCount and Results from the last Execute.
 */
#include "unt_Combination.h"

#include "unt_AChipFunc.h"
#include "unt_TextFile.h"

#include <algorithm>

namespace {

// Kept combinations live in one flat array; beyond this the caller gets no result instead of
// the program running out of memory.
constexpr int64_t kMaxResultBytes = int64_t(512) << 20;

} // namespace

TCombination::TCombination(int n, int danCount, int k)
    : ItemCount(uint8_t(std::clamp(n, 0, 255))),
      PickCount(uint8_t(std::clamp(k, 0, 255))),
      DanCount(std::max(danCount, 0))
{
    // Item numbers index this directly, so slot 0 exists but the setters leave it false.
    Available.assign(size_t(ItemCount) + 1, false);
    SetAvailableRange(1, ItemCount);
    LowBounds.resize(PickCount);
    HighBounds.resize(PickCount);
    ResetBounds();
    DanItems.assign(size_t(DanCount), 0);
    // Until SetDanRange is called, the banker rule demands every banker.
    DanMin = DanMax = DanCount;
    Current.assign(PickCount, 0);
    const int64_t count = CalcCount(ItemCount, PickCount, 0);
    // Only a head start on memory; a larger count is left for Execute to judge. Dividing the limit
    // avoids an overflowing product, and the max avoids a division by zero when k is 0.
    if (count <= kMaxResultBytes / std::max<int64_t>(PickCount, 1)) Results.reserve(size_t(count) * PickCount);
}

int64_t TCombination::CalcCount(int n, int k, int d)
{
    return TAChipFunc::CombinCount(n, k, d);
}

bool TCombination::SetItems(const QString& text)
{
    Labels = dv::TTextFile::SplitLines(text);
    return Labels.size() > ItemCount;
}

int TCombination::LabelIndex(QStringView label) const
{
    // Line 0 holds no label, so it never names an item.
    for (int i = 1; i < Labels.size(); ++i)
        if (Labels[i] == label) return i;
    return -1;
}

bool TCombination::SetDanText(const QString& text)
{
    for (int i = 0; i < DanCount; ++i) {
        // A label takes two characters plus a separator: in "03 07 12", i = 1 starts at offset 3
        // and reads "07".
        const int item = LabelIndex(QStringView(text).mid(qsizetype(3) * i).left(2));
        if (item < 1 || item > ItemCount) return false;
        DanItems[size_t(i)] = uint8_t(item);
    }
    std::sort(DanItems.begin(), DanItems.end());
    return true;
}

void TCombination::SetDanRange(int min, int max)
{
    DanMin = min;
    DanMax = max;
}

bool TCombination::SetGroups(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
    const QStringList lines = dv::TTextFile::SplitLines(t);
    // A line without a colon still gets a slot. It keeps no items and the limits 0-0, so its hit
    // count of 0 passes in mode 3 and it restricts nothing.
    Groups.assign(size_t(lines.size()), TDanSet{});
    bool result = false;
    for (int li = 0; li < lines.size(); ++li) {
        const QString& line = lines[li];
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const qsizetype dash = line.indexOf(QLatin1Char('-'), colon + 1);
        const QString minText = dash < 0 ? QString() : line.mid(colon + 1, dash - colon - 1).trimmed();
        const QString maxText = dash < 0 ? QString() : line.mid(dash + 1, 2).trimmed();
        bool okMin = false, okMax = false;
        const int minHit = minText.toInt(&okMin);
        const int maxHit = maxText.toInt(&okMax);
        // A missing dash leaves both texts empty, so it ends here as well.
        if (!okMin || !okMax)
            throw EConvertError(QStringLiteral("分组条件“%1”有误：命中个数应写为“最少-最多”两个整数").arg(line.trimmed()));

        TDanSet& g = Groups[size_t(li)];
        const QStringView items = QStringView(line).left(colon).trimmed();
        // The + 1 stands for the separator that the last label lacks: "01 02 03" has 8 characters,
        // and (8 + 1) / 3 gives 3 labels.
        const int count = int((items.size() + 1) / 3);
        for (int i = 0; i < count; ++i) {
            const int item = LabelIndex(items.mid(qsizetype(3) * i, 2));
            if (item < 1 || item > ItemCount) return false;
            g.Items.push_back(uint8_t(item));
        }
        std::sort(g.Items.begin(), g.Items.end());
        // unique drops only neighbouring repeats, hence the sort before it. A label named twice
        // counts as one hit.
        g.Items.erase(std::unique(g.Items.begin(), g.Items.end()), g.Items.end());
        g.Count = int32_t(g.Items.size());
        g.MinHit = minHit;
        g.MaxHit = maxHit;
        result = true;
    }
    return result;
}

void TCombination::SetAvailable(int i)
{
    if (i >= 1 && i <= ItemCount) Available[size_t(i)] = true;
}

void TCombination::SetAvailableRange(int a, int b)
{
    for (int i = std::max(a, 1); i <= std::min(b, int(ItemCount)); ++i) Available[size_t(i)] = true;
}

void TCombination::ResetBounds()
{
    std::fill(LowBounds.begin(), LowBounds.end(), uint8_t(1));
    std::fill(HighBounds.begin(), HighBounds.end(), ItemCount);
}

// Calls keep for each combination in ascending order and copies the accepted ones to the next free
// row. store makes no room check, so Results must already be large enough; Execute sees to that.
// The pointer given to keep is into Current, which the next step overwrites.
template <class Keep>
void TCombination::Enumerate(bool bounded, Keep keep)
{
    const int k = PickCount;
    const int n = ItemCount;
    uint8_t* cur = Current.data();
    auto store = [&] {
        if (!keep(cur)) return;
        uint8_t* dst = Results.data() + size_t(ResultCount) * size_t(k);
        // Small fixed copies; a library call per combination would cost more than the walk.
        if (k <= 8) {
            for (int i = 0; i < 8; ++i) {
                if (i >= k) break;
                dst[i] = cur[i];
            }
        } else {
            std::copy(cur, cur + k, dst);
        }
        ++ResultCount;
    };
    // Picking nothing gives one empty combination. The walks below read position 0 and k - 1, so
    // they need k to be at least 1.
    if (k == 0) {
        store();
        return;
    }
    if (bounded) {
        // Depth first over the positions without recursion: position p takes the next
        // available item after the one before it, within its bounds.
        int p = 0;
        int next = LowBounds[0];
        while (p >= 0) {
            const int high = std::min<int>(HighBounds[size_t(p)], n);
            int v = next;
            while (v <= high && !Available[size_t(v)]) ++v;
            if (v > high) {
                // This position has run out: step back and move the previous one on. Stepping back
                // from position 0 makes p -1, which ends the walk.
                if (--p >= 0) next = cur[p] + 1;
                continue;
            }
            cur[p] = uint8_t(v);
            if (p == k - 1) {
                store();
                next = v + 1;
            } else {
                ++p;
                // Starting above v keeps the row ascending even where the low bound is smaller.
                // With k = 2, low bounds 1, 3 and high bounds 2, 4 the rows are 1 3, 1 4, 2 3, 2
                // 4.
                next = std::max<int>(LowBounds[size_t(p)], v + 1);
            }
        }
        return;
    }
    // Without bounds the same order comes from an index walk over the available items:
    // position p holds idx[p] and never passes m - k + p, so no branch dies out.
    uint8_t items[256];
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (Available[size_t(i)]) items[m++] = uint8_t(i);
    // Also keeps the first fill below within the part of items that was written.
    if (m < k) return;
    int idx[256];
    for (int p = 0; p < k; ++p) {
        idx[p] = p;
        cur[p] = items[p];
    }
    const int last = k - 1;
    for (;;) {
        // The last position runs through its range in a tight loop.
        for (int i = idx[last]; i < m; ++i) {
            cur[last] = items[i];
            store();
        }
        // Finds the rightmost position that can still advance. With m = 5, k = 3 and idx starting
        // 0, 3, position 1 is at its limit 5 - 3 + 1 = 3, so position 0 moves to 1 and the others
        // restart at 2 and 3.
        int p = last - 1;
        while (p >= 0 && idx[p] == m - k + p) --p;
        if (p < 0) break;
        ++idx[p];
        cur[p] = items[idx[p]];
        for (int q = p + 1; q < k; ++q) {
            idx[q] = idx[q - 1] + 1;
            cur[q] = items[idx[q]];
        }
    }
}

bool TCombination::Execute(int mode)
{
    ResultCount = 0;
    Results.clear();
    int avail = 0;
    for (int i = 1; i <= ItemCount; ++i) avail += Available[size_t(i)] ? 1 : 0;
    // An upper bound for each mode, since bounds and rules can only drop rows.
    const int64_t most = CalcCount(avail, PickCount, 0);
    // ResultCount is 32 bits wide, and at k = 5 the byte limit allows 536870912 / 5 = 107374182
    // rows.
    if (most > INT32_MAX || most > kMaxResultBytes / std::max<int64_t>(PickCount, 1)) {
        Results.clear();
        return false;
    }
    // Room for every combination up front; the walk writes in place and the tail is cut after.
    Results.resize(size_t(most) * PickCount);
    const int k = PickCount;

    // Membership per item, so the hits of a combination are a sum over its k items.
    auto members = [this](const std::vector<uint8_t>& items) {
        std::vector<uint8_t> in(size_t(ItemCount) + 1, 0);
        // The range check skips the zeros that DanItems holds until SetDanText fills it.
        for (uint8_t i : items)
            if (i >= 1 && i <= ItemCount) in[i] = 1;
        return in;
    };
    auto hits = [k](const std::vector<uint8_t>& in, const uint8_t* c) {
        int h = 0;
        for (int i = 0; i < k; ++i) h += in[c[i]];
        return h;
    };

    switch (mode) {
    case 1:
        Enumerate(true, [](const uint8_t*) { return true; });
        break;
    case 2:
        if (DanCount > 0) {
            const auto in = members(DanItems);
            Enumerate(false, [&](const uint8_t* c) {
                // With bankers 3, 7, 12 and the range 2-3, the row 3 7 20 21 has 2 hits and is
                // kept.
                const int h = hits(in, c);
                return h >= DanMin && h <= DanMax;
            });
        } else {
            Enumerate(false, [](const uint8_t*) { return true; });
        }
        break;
    case 3: {
        std::vector<std::vector<uint8_t>> in;
        // Built in the order of Groups, so the same index gives a group's table and its limits.
        for (const TDanSet& g : Groups) in.push_back(members(g.Items));
        Enumerate(false, [&](const uint8_t* c) {
            for (size_t gi = 0; gi < in.size(); ++gi) {
                const int h = hits(in[gi], c);
                if (h < Groups[gi].MinHit || h > Groups[gi].MaxHit) return false;
            }
            return true;
        });
        break;
    }
    default:
        Enumerate(false, [](const uint8_t*) { return true; });
        break;
    }
    Results.resize(size_t(ResultCount) * PickCount);
    return true;
}

int TCombination::GetTextList(QStringList& list) const
{
    for (int r = 0; r < ResultCount; ++r) {
        const uint8_t* c = Result(r);
        QString line;
        for (int i = 0; i < PickCount; ++i) {
            if (i) line += QLatin1Char(' ');
            if (c[i] < Labels.size()) line += Labels[c[i]];
        }
        list << line.trimmed();
    }
    return ResultCount;
}

int TCombination::GetBinChips(TArrBinChipF& chips) const
{
    // The front bit of every item's number; item 0 and empty labels set nothing.
    std::vector<uint64_t> bit(size_t(ItemCount) + 1, 0);
    for (int i = 1; i <= ItemCount; ++i) {
        const QString label = i < Labels.size() ? Labels[i] : QString();
        bool ok = true;
        int value = 0;
        for (const QChar ch : label) {
            // Testing the value before it grows stops a long digit string from overflowing. "36"
            // passes the loop and is refused after it.
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9') || value > 35) {
                ok = false;
                break;
            }
            value = value * 10 + (ch.unicode() - '0');
        }
        if (!ok || value > 35)
            throw EConvertError(QStringLiteral("号码“%1”有误：应为 01-35 的号码").arg(label));
        // Label "07" sets bit 6. Labels are checked before chips is resized, so a throw leaves the
        // caller's records as they were.
        if (value > 0) bit[size_t(i)] = uint64_t(1) << (value - 1);
    }
    // Keeps bytes 5 and 6 of the template; its front numbers are dropped.
    const uint64_t back = ChipMask(Template) & (uint64_t(0xFFFF) << 40);
    chips.resize(size_t(ResultCount));
    const int k = PickCount;
    const uint8_t* c = Results.data();
    TBinChipF* out = chips.data();
    for (int r = 0; r < ResultCount; ++r, c += k) {
        uint64_t m = back;
        // Two items with the same number share a bit, so such a record holds fewer than k front
        // numbers.
        for (int i = 0; i < k; ++i) m |= bit[c[i]];
        StoreMaskChip(m, out[r]);
    }
    return ResultCount;
}
