// Bet-text files (".txt", ".ssq") and the program's own printed report, by the stream's loader
// and by the filter dialogs' list reader.
#include "fuzz_support.h"
#include "unt_ChipStream.h"
#include "unt_SsqShare.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString in = dvfuzz::WriteInput(data, size, "in.txt");
    const QString work = dvfuzz::Folder() + "/~CurTZ.tmp";
    QFile::remove(work);
    try {
        TChipStream s(work);
        s.WriteAllChips(TArrBinChipF(1, MaskChip(0x1Fu | (uint64_t(3) << 40))), 1);
        try {
            s.LoadFromFile(in);
        } catch (const EChipStreamError&) {
        } catch (const EFileError&) {
        } catch (const EConvertError&) {
            // Nothing of a file that does not read may reach the stream.
            if (s.RecordCount != 1 || s.TotalBets != 1) dvfuzz::Fail("a failed text load changed the stream");
        }
        if (s.FileSize() != kChipHeadSize + int64_t(s.RecordCount) * kChipRecordSize)
            dvfuzz::Fail("stream size and header disagree after a text load");
        QStringList longList, shortList;
        TChipStream::ReadTextLines(in, longList, 7, shortList);
        s.ReadReportLines(in, longList, 0, shortList);
    } catch (const std::exception&) {
    }
    QStringList list;
    TSsqShare::LoadTextChipFile(in, list);
    list.clear();
    TSsqShare::LoadReportChipFile(in, list);
    return 0;
}
