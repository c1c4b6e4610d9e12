// Bet stream files (".slf" and the work files): loaded into a stream, opened as one, paged,
// split when small enough.
#include "fuzz_support.h"
#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"

#include <QFile>
#include <QFileInfo>

namespace {
void checkCounts(const TChipStream& s, const char* how) {
    // The file must be the header plus exactly RecordCount whole records, so a partial record left
    // at the end fails here.
    if (s.FileSize() != kChipHeadSize + int64_t(s.RecordCount) * kChipRecordSize)
        dvfuzz::Fail("stream size and header disagree", how);
    int64_t bets = 0, compounds = 0;
    for (const TBinChipF& c : s.ReadAllChips()) {
        const int n = ChipBetCount(c);
        bets += n;
        // Any count other than 1 is tallied, so a record worth no bet at all counts here too.
        compounds += n != 1;
        if (ChipMask(c) & TChipStreamBase::kNoNumberBits) dvfuzz::Fail("a loaded record holds bits of no number", how);
    }
    // The sum is kept in 64 bits and capped at INT32_MAX before it is compared with the stream's
    // total.
    if (std::min<int64_t>(bets, INT32_MAX) != s.TotalBets) dvfuzz::Fail("loaded bet count is not the records' own", how);
    if ((compounds > 0) != (s.CompoundCount > 0)) dvfuzz::Fail("loaded compound count hides records that are not single bets", how);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString in = dvfuzz::WriteInput(data, size, "in.slf");
    const QString work = dvfuzz::Folder() + "/~CurTZ.tmp";
    // A work file left by the input before must not leak into this one.
    QFile::remove(work);
    try {
        TChipStream s(work);
        s.LoadFromFile(in);
        checkCounts(s, "LoadFromFile");
        QStringList page;
        s.GetPageTexts(page, 1);
        if (s.RecordCount > 0) {
            QString u;
            s.GetUnionText(u);
        }
        if (s.TotalBets <= 20000) {
            // Noted before the split, which changes the stream: 3 records worth 10 bets must
            // become 10 records worth 10.
            const int32_t total = s.TotalBets;
            if (!s.UnCombineChips()) dvfuzz::Fail("an uncancelled split reports a cancel");
            if (s.RecordCount != total || s.TotalBets != total || s.CompoundCount != 0)
                dvfuzz::Fail("split does not give one record per bet", QString::number(total));
        }
    } catch (const EChipStreamError&) {
    } catch (const EFileError&) {
    }
    // The same file opened as a stream of its own.
    try {
        // Reached even when the load above threw, as each block catches its own errors.
        TChipStream direct(in);
        checkCounts(direct, "open");
    } catch (const EChipStreamError&) {
    } catch (const EFileError&) {
    }
    return 0;
}
