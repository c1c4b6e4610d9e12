#pragma once
// Setting dialog of "江恩螺旋过滤": the spiral layout of the front numbers, with the hot lines
// of the shown draw ("江恩热线") and the assistant for the hot-line numbers ("热码命中").
#include "TfrmFltRangeBase.h"

namespace dv {

class TfrmFltScrew : public TfrmFltRangeBase {
    Q_OBJECT
public:
    explicit TfrmFltScrew(QWidget* parent = nullptr);
    std::unique_ptr<TFilter> CreateFilter() override;
    void BuildLayout() override;
    // Ticks exactly the rows and columns holding two or more numbers of the shown draw.
    void btnScrewHotLineClick();

    QPushButton* btnScrewHotLine = nullptr;
    QPushButton* btnHotCode = nullptr;
};

} // namespace dv
