#pragma once
// "连续号码过滤": the item-value filter over the consecutive-number items.
#include "TCommValFilter.h"

namespace dv {

class TSeqCodeCountFilter : public TCommValFilter {
public:
    TSeqCodeCountFilter();
    DV_FILTER_CLONE(TSeqCodeCountFilter)

protected:
    TSeqCodeCountFilter(const TSeqCodeCountFilter&) = default;
};

} // namespace dv
