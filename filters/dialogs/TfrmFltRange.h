#pragma once
// Setting dialog of "行列组合过滤": the square layout of the front numbers.
#include "TfrmFltRangeBase.h"

namespace dv {

class TfrmFltRange : public TfrmFltRangeBase {
    Q_OBJECT
public:
    explicit TfrmFltRange(QWidget* parent = nullptr);
    std::unique_ptr<TFilter> CreateFilter() override;
    void BuildLayout() override;
};

} // namespace dv
