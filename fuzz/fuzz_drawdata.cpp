// Draw-data text files of the draw data window: every line is checked before anything is
// imported.
#include "fuzz_support.h"
#include "unt_LotteryData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TArrIssue records;
    QStringList errors;
    const bool ok = dv::TLotteryData::ParseDrawText(dvfuzz::Text(data, size), records, errors);
    if (ok && !errors.isEmpty()) dvfuzz::Fail("a draw text with bad lines was accepted");
    if (ok)
        for (const TLotIssueInfo& r : records) {
            QString front = r.Result, back = r.Result2;
            if (!dv::TLotteryData::CheckIssue(r.LotIssue).isEmpty() || !dv::TLotteryData::CheckResult(front, back).isEmpty())
                dvfuzz::Fail("an accepted draw line holds a bad draw", r.LotIssue + " " + r.Result + " + " + r.Result2);
        }
    return 0;
}
