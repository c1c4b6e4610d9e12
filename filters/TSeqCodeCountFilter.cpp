/*
 * Sets the inherited item-value filter to item kind 2.
 */
#include "TSeqCodeCountFilter.h"

namespace dv {

TSeqCodeCountFilter::TSeqCodeCountFilter() {
    FltName = QStringLiteral("连续号码过滤");
    Kind = 2;
}

} // namespace dv
