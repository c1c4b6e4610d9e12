#pragma once
// Pieces of the line grammars shared by the hit-count, draw-history and media types: bet texts
// as masks, "min~max" ranges, fixed-point decimals, the current issue's draw history.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace dv {

class TCatalogueLines {
public:
    // A bet text (front numbers, optionally " + " and back numbers) as a 64-bit mask; a blank
    // text holds no number. False with a reason naming the text when a field does not read.
    static bool BetMask(const QString& text, uint64_t& mask, QString& why);
    // "min~max": min is the integer before the first "~", max the integer in the up to
    // maxChars characters after it. False with a reason when "~" is missing or a bound is no
    // integer.
    static bool TildeRange(const QString& text, int maxChars, int32_t& min, int32_t& max, QString& why);
    // A decimal number in the C locale (digits, an optional sign and ".") times 10000, rounded
    // half to even on the exact decimal digits; false for anything else.
    static bool Fixed4(const QString& text, int64_t& value);
    // The fixed-point value as the shortest general decimal text (16667 -> "1.6667", 20000 -> "2").
    static QString Fixed4Text(int64_t value);
};

// The hourglass while a filter works through its reference bets, where there is a GUI.
class TFitWaitCursor {
public:
    TFitWaitCursor();
    ~TFitWaitCursor();
    TFitWaitCursor(const TFitWaitCursor&) = delete;
    TFitWaitCursor& operator=(const TFitWaitCursor&) = delete;

private:
    bool FOn;
};

} // namespace dv
