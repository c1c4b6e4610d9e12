#pragma once
// Short forms for number records and position masks in the indicator tests.
#include "unt_LtcFunc_Base.h"

#include <initializer_list>

namespace dvtest {

// A record holding the given numbers in order; the remaining positions stay 0.
inline TBinChipD Codes(std::initializer_list<int> v) {
    TBinChipD c;
    int i = 0;
    for (int x : v) c[i++] = uint8_t(x);
    return c;
}

// A position mask from its text form, as condition lines write it.
inline dv::TPosMask Mask(const char* text) {
    dv::TPosMask m{};
    dv::TLtcFuncBase::ParseMask(QString::fromLatin1(text), m);
    return m;
}

} // namespace dvtest
