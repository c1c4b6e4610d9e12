/*
 * Matches a bet's text against a pattern of digits and "*". Compiling turns the pattern into one
 * set of permitted numbers for each of the seven positions, so that an ordinary bet is tested with
 * seven bit checks instead of a text comparison. Other bets fall back to wildcard matching on
 * their text.
 */
#include "TFreeFilter.h"

#include "unt_LtcFunc_Base.h"

namespace dv {

namespace {
// A single bet's text: "01 02 03 04 05 + 01 02".
constexpr int kBetTextLength = 22;
// Which number (0-6) and digit (0 tens, 1 units) a character of the text shows; -1 layout.
constexpr int kSlot[kBetTextLength] = {0, 0, -1, 1, 1, -1, 2, 2, -1, 3, 3, -1, 4, 4, -1, -1, -1, 5, 5, -1, 6, 6};
constexpr int kDigit[kBetTextLength] = {0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, -1, -1, 0, 1, -1, 0, 1};
constexpr char kLayout[kBetTextLength + 1] = "__ __ __ __ __ + __ __";
constexpr uint64_t kNumbers = (uint64_t(1) << 36) - 2; // 1-35
constexpr uint64_t kBackNumbers = (uint64_t(1) << 13) - 2; // 1-12
} // namespace

int64_t TFreeCond::Value(const TBet& bet) const {
    const uint64_t m = bet.Mask();
    // The position sets describe five front and two back numbers; a bet with other counts has a
    // different text layout and needs the real wildcard match.
    if (FrontBitCount(m) != 5 || BackBitCount(m) != 2) return TLtcFuncBase::MatchWildcard(Pattern, bet.Text()) ? 1 : 0;
    if (Never) return 0;
    const TBinChipD& c = bet.Codes();
    for (int i = 0; i < 7; ++i)
        if (!((Allowed[size_t(i)] >> c[i]) & 1u)) return 0;
    return 1;
}

TFreeFilter::TFreeFilter() { FltName = QStringLiteral("定位过滤"); }

bool TFreeFilter::CompileLine(int index, const QString& raw, QString& why) {
    const QString line = raw.trimmed();
    TFreeCond c;
    c.Caption = raw;
    c.LineIndex = index;
    if (!KeepDeletePrefix(line, c.Delete, why)) return false;
    c.Pattern = line.mid(2);
    // An empty pattern would match every bet: a delete line would remove them all.
    if (c.Pattern.trimmed().isEmpty()) {
        why = QStringLiteral("缺少号码格式。");
        return false;
    }
    c.Allowed.fill(kNumbers);
    // A pattern longer than 22 characters can match no single bet. A shorter one leaves the sets
    // of the places it does not reach unrestricted.
    c.Never = c.Pattern.size() > kBetTextLength;
    for (int i = 0; i < kBetTextLength && i < c.Pattern.size() && !c.Never; ++i) {
        const QChar p = c.Pattern[i];
        if (p == u'*') continue;
        if (kSlot[i] < 0) {
            // Between the numbers only "*" or the exact layout character can match, so any other
            // character rules out every single bet.
            c.Never = p != QChar(kLayout[i]);
            continue;
        }
        uint64_t allowed = 0;
        for (int n = 1; n <= 35; ++n) {
            const int digit = kDigit[i] == 0 ? n / 10 : n % 10;
            if (p == QChar(u'0' + digit)) allowed |= uint64_t(1) << n;
        }
        // Intersecting joins the tens and units conditions of one number. For "*3" the units digit
        // leaves 3, 13, 23 and 33; for "03" the tens digit 0 leaves 1 to 9 and the units digit
        // then leaves only 3.
        c.Allowed[size_t(kSlot[i])] &= allowed;
    }
    // Back sets start out as 1-35, so only their part within 1-12 shows whether the pattern
    // restricts a back number.
    const bool back = !c.Never && ((c.Allowed[5] & kBackNumbers) != kBackNumbers || (c.Allowed[6] & kBackNumbers) != kBackNumbers);
    c.Depends = back ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
