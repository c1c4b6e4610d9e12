/*
 * Sets up the grouped item filter with its name and item kind 5.
 */
#include "TCodeGwFilter.h"

namespace dv {

TCodeGwFilter::TCodeGwFilter() {
    FltName = QStringLiteral("号码尾数过滤");
    Kind = 5;
}

} // namespace dv
