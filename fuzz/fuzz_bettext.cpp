// Bet texts, position forms and group texts as the user types them.
#include "fuzz_support.h"
#include "unt_AChipFunc.h"
#include "unt_ChipStream_Base.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = dvfuzz::Text(data, size);
    TBinChipF c{};
    bool read = false;
    try {
        TAChipFunc::StrToBinChip(text, c);
        read = true;
    } catch (const std::exception&) {
    }
    if (read) {
        const uint64_t m = ChipMask(c);
        if (m & TChipStreamBase::kNoNumberBits) dvfuzz::Fail("a bet text gave bits of no number", text);
        // What the codec prints, it reads back to the same record, with the same count.
        const QString printed = TAChipFunc::BinChipToStr(c);
        TBinChipF again{};
        try {
            TAChipFunc::StrToBinChip(printed, again);
        } catch (const std::exception& e) {
            if (m & (kFrontMaskBits | kBackMaskBits)) dvfuzz::Fail("a printed bet does not read", printed);
        }
        if ((m & (kFrontMaskBits | kBackMaskBits)) && !(again == c)) dvfuzz::Fail("print and read differ", text + " / " + printed);
        // A text with "(" is counted as a position form instead.
        if (!text.contains('(')) try {
            if (TAChipFunc::GetStrChipCount(text) != TAChipFunc::GetChipCount(c))
                dvfuzz::Fail("bet count of the text and of its record differ", text);
        } catch (const std::exception&) {
            dvfuzz::Fail("a readable bet text has no count", text);
        }
        (void)TAChipFunc::GetChipInfo(c);
    }
    (void)TAChipFunc::CheckChipText(text);
    QStringList items;
    TAChipFunc::StrToList(text, items);
    QString groups;
    try {
        TAChipFunc::GroupsToChipStr(text, groups);
    } catch (const std::exception&) {
    }
    return 0;
}
