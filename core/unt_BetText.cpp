#include "unt_BetText.h"

namespace dv {

namespace {
// Interim reader until the codec is in: zones of two-character fields at 1, 4, 7, ...
void ReadZone(const QString& zone, TBinChipF& c, int firstByte, int maxNumber) {
    const QString z = zone.trimmed();
    const int count = (int(z.size()) + 1) / 3;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int n = z.mid(3 * i, 2).toInt(&ok);
        if (!ok || n < 1 || n > maxNumber) continue;
        c[firstByte + (n - 1) / 8] |= uint8_t(1u << ((n - 1) % 8));
    }
}
} // namespace

TBinChipF BetTextToChip(const QString& text) {
    TBinChipF c;
    const QString t = text.trimmed();
    const int plus = t.indexOf(u'+');
    ReadZone(plus < 0 ? t : t.left(plus), c, 0, 35);
    if (plus >= 0) ReadZone(t.mid(plus + 1, 500), c, 5, 12);
    return c;
}

} // namespace dv
