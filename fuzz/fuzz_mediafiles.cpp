// Media files of the media filters (".mdc", ".slm"): media bets, the ".slm" loader of the
// stream and the filter dialogs' list reader.
#include "fuzz_support.h"
#include "unt_ChipStream.h"
#include "unt_SsqShare.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* name : {"in.mdc", "in.slm"}) {
        const QString in = dvfuzz::WriteInput(data, size, QString::fromLatin1(name));
        TArrMediaChip chips;
        TChipStream::LoadMediaChips(in, chips);
        QStringList list;
        TSsqShare::LoadChipFileToList(in, list);
    }
    const QString slm = dvfuzz::Folder() + "/in.slm";
    const QString work = dvfuzz::Folder() + "/~CurTZ.tmp";
    QFile::remove(work);
    try {
        TChipStream s(work);
        try {
            s.LoadFromFile(slm);
        } catch (const EChipStreamError&) {
        } catch (const EConvertError&) {
        }
        if (s.FileSize() != kChipHeadSize + int64_t(s.RecordCount) * kChipRecordSize)
            dvfuzz::Fail("stream size and header disagree after a media load");
    } catch (const EFileError&) {
    }
    return 0;
}
