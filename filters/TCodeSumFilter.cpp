/*
 * Sets up the grouped item filter with its name and item kind 1.
 */
#include "TCodeSumFilter.h"

namespace dv {

TCodeSumFilter::TCodeSumFilter() {
    FltName = QStringLiteral("号码和值过滤");
    Kind = 1;
}

} // namespace dv
