// The prize table of the win query ("data/WinList.mod").
#include "fuzz_support.h"
#include "unt_ShotQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString in = dvfuzz::WriteInput(data, size, "WinList.mod");
    dv::TArrWinMod rules;
    dv::TWinModList::Load(in, rules);
    // Filters 0 to 2 are tried, none above the number of rules read; an empty table still gets
    // filter 0.
    for (int filter = 0; filter <= 2 && filter <= int(rules.size()); ++filter) dv::TShotQueryFunc::SelectRules(rules, filter);
    return 0;
}
