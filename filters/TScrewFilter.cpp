/*
 * Supplies the spiral layout on which the inherited row-column conditions are judged.
 */
#include "TScrewFilter.h"

namespace dv {

TScrewFilter::TScrewFilter() { FltName = QStringLiteral("江恩螺旋过滤"); }

void TScrewFilter::BuildLayout() { TLtcFuncBase::MakeSpiralMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, Layout); }

} // namespace dv
