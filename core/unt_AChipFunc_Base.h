#pragma once
// Base of the bet codec: the error type, zone split/join and the position-form texts.
// The codec is stateless; every operation is a static member and callers use TAChipFunc.
#include "unt_CurLotDef.h"

#include <QString>
#include <QStringView>
#include <stdexcept>

// A bet text or number list that cannot be read. Callers that read user files catch it and
// report the file as unreadable; message() is shown to the user as it stands.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

class TAChipFuncBase {
public:
    static void ClearChip(TBinChipF& chip) { chip = TBinChipF{}; }

    // Front part before the first "+", back part after it (at most 500 characters), both
    // trimmed. False (both empty) for an empty or blank text.
    static bool SplitChipStr(const QString& text, QString& front, QString& back);
    // front, or front + " + " + back when the trimmed back part is not empty.
    static QString JoinChipStr(const QString& front, const QString& back);
    // Display hook; this game shows bet texts as they are.
    static QString FormatChipStr(const QString& text) { return text; }

    static int CountByteBits(uint8_t value) { return std::popcount(value); }

    // Position-form texts: "1(23)#4" <-> "1,23,#,4".
    static void GroupedToCommaStr(const QString& text, QString& result);
    static void CommaToGroupedStr(const QString& text, QString& result);

protected:
    // Reads one zone ("01 02 03", any single non-digit between fields) into bits of a 64-bit
    // mask: number n sets bit shift + n - 1; "00" sets nothing. A field that is not two digits
    // in 01..maxNum throws EConvertError naming the text (a bet or a number list), the zone and
    // the field. Bits set before the bad field are still in mask when it throws.
    static void ParseZone(QStringView zone, int maxNum, int shift, uint64_t& mask,
                          const QString& zoneName, QStringView wholeText, bool betText);
};
