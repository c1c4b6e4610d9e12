/*
 * Sets up the grouped item filter with its own name and item kind 2.
 */
#include "TDDSFilter.h"

namespace dv {

TDDSFilter::TDDSFilter() {
    FltName = QStringLiteral("断点过滤");
    Kind = 2;
}

} // namespace dv
