// Batch lists (".kqb", ".kbb" and their "Last" work files). What is read, written back, reads
// the same.
#include "fuzz_support.h"
#include "unt_BatchFltFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString in = dvfuzz::WriteInput(data, size, "in.kqb");
    dv::TBatchListFile::TContent c;
    if (!dv::TBatchListFile::Read(in, c)) return 0;
    const QString out = dvfuzz::Folder() + "/out.kqb";
    QString error;
    if (!dv::TBatchListFile::Write(out, c, &error)) dvfuzz::Fail("a batch list read cannot be written", error);
    dv::TBatchListFile::TContent again;
    if (!dv::TBatchListFile::Read(out, again)) dvfuzz::Fail("a written batch list does not read");
    if (dv::TBatchListFile::ToText(again) != dv::TBatchListFile::ToText(c))
        dvfuzz::Fail("a batch list written back reads otherwise", dv::TBatchListFile::ToText(c));
    return 0;
}
