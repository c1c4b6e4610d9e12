#pragma once
// Setting dialog of "历史指标排除过滤": an earlier draw (by its issue) and an indicator; bets with
// the draw's value of the indicator (front numbers only) are removed.
// Line: "G", generation index, ":", indicator name.
#include "TfrmSupFltBase.h"

namespace dv {

class TfraLotDsChip;

class TfrmFltHisItem : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltHisItem(QWidget* parent = nullptr);

    // The 47 indicators of the dialog, in list order.
    static const QStringList& ItemNames();

    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // "历史走势": the filter assistant on the chosen indicator (its answer is not used).
    void btnHisFltClick() override;

    void cbxHisIssueChange();
    // "全部 =>": a line of every indicator for the chosen issue, each one once.
    void btnAddAllClick();

    QComboBox* cbxHisIssue = nullptr;
    TfraLotDsChip* fraChip = nullptr;
    QComboBox* cbxFzType = nullptr;
    QPushButton* btnAddAll = nullptr;
};

} // namespace dv
