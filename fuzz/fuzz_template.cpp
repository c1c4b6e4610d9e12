// Template files of the media filters ("data/KQMTSet.mtm", "data/KQCompSet.mtm"). What is
// read, written back, reads the same.
#include "fuzz_support.h"
#include "unt_IniEditor.h"

namespace {
// Order counts: sections and entries are compared place by place. Both sizes are checked before
// the loops, which index b by the length of a.
bool same(const dv::TTemplateFile& a, const dv::TTemplateFile& b) {
    if (a.sections.size() != b.sections.size()) return false;
    for (qsizetype i = 0; i < a.sections.size(); ++i) {
        const auto& x = a.sections[i];
        const auto& y = b.sections[i];
        if (x.name != y.name || x.entries.size() != y.entries.size()) return false;
        for (qsizetype k = 0; k < x.entries.size(); ++k)
            if (x.entries[k].key != y.entries[k].key || x.entries[k].value != y.entries[k].value) return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dv::TTemplateFile t = dv::TTemplateFile::Parse(dvfuzz::Text(data, size));
    for (const QString& name : t.Names()) (void)t.IndexOf(name);
    // The second parse is held against the first, not against the input, so whatever Parse leaves
    // out of a malformed file is no difference here.
    if (!same(dv::TTemplateFile::Parse(t.Text()), t)) dvfuzz::Fail("a template written back reads otherwise", t.Text());
    // Each value goes to both validators, whichever template it belongs to; the answers are
    // dropped.
    for (const auto& s : t.sections)
        for (const auto& e : s.entries) {
            (void)dv::TIniEditor::MediaFilter().IsValidValue(e.value);
            (void)dv::TIniEditor::MediaCompare().IsValidValue(e.value);
        }
    return 0;
}
