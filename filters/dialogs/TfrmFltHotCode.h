#pragma once
// Setting dialog of "冷温热号过滤": the number of draws counted, and for the hot, warm and cold
// front numbers of those draws a row with the allowed count of them in a bet. Text: "LWR:" N,
// then per ticked row its code ("RH", "WH", "LH") ":" min "~" max.
#include "TfrmFltKjBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dv {

class TfrmFltHotCode : public TfrmFltKjBase {
    Q_OBJECT
public:
    explicit TfrmFltHotCode(QWidget* parent = nullptr);

    QString GetConditionText() override;
    void SetConditionText(const QString& text, bool replace) override;
    QString GetAideText() override { return {}; }
    std::unique_ptr<TFilter> CreateFilter() override;

    // The three number edits for the chosen number of draws.
    void cbxIssueCount1Change();
    // A row's range follows its box.
    void chkCodeClick(int row);
    // "历史" of a row: the filter assistant for the row's class over the chosen draws.
    void btnHisFltClick(int row);

    QComboBox* cbxIssueCount1 = nullptr;
    std::array<QCheckBox*, 3> chkCode{};
    std::array<QComboBox*, 3> cbxMin{};
    std::array<QComboBox*, 3> cbxMax{};
    std::array<QLineEdit*, 3> edtCode{}; // edtHotCode, edtWarmCode, edtCoolCode
    std::array<QPushButton*, 3> btnHisFlt{};

    // The row codes ("RH", "WH", "LH"), kept in each box's hint.
    static QString RowCode(int row);
};

} // namespace dv
