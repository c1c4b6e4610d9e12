#pragma once
// Setting dialog of "开奖历史过滤": which numbers of front numbers shared with any earlier draw
// remove a bet (5 down to 1), one box each. Text: "D5;", "D4;", ... for the ticked boxes.
#include "TfrmFltKjBase.h"

#include <array>

class QCheckBox;

namespace dv {

class TfrmFltKjRecord : public TfrmFltKjBase {
    Q_OBJECT
public:
    explicit TfrmFltKjRecord(QWidget* parent = nullptr);

    QString GetConditionText() override;
    // Each box ticked exactly when its "D5" .. "D1" occurs in the text.
    void SetConditionText(const QString& text, bool replace) override;
    QString GetAideText() override { return {}; }
    std::unique_ptr<TFilter> CreateFilter() override;

    // chkDis1 .. chkDis5: 5 .. 1 shared front numbers.
    std::array<QCheckBox*, 5> chkDis{};
};

} // namespace dv
