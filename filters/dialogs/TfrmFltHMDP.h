#pragma once
// Setting dialog of "号码搭配过滤": a number A, a group B of front numbers picked on the ball grid
// (A itself cannot be picked as B), and the allowed counts of B beside A, ticked.
// Line: A "|" B ":" counts. Example: 07|01 12 33:1,2
#include "TfrmSupFltBase.h"

namespace dv {

class TCheckGroup;
class TfraLotFsChip;

class TfrmFltHMDP : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltHMDP(QWidget* parent = nullptr);

    // The ticked, enabled counts joined by ","; empty (with the warning when asked) when none.
    virtual QString GetCheckedCounts(bool ask);
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;
    // "同出号码": the history statistics window on its report item.
    void btnHisStatClick();
    void cbxCodeAChange();

    QComboBox* cbxCodeA = nullptr;
    TfraLotFsChip* fraChip = nullptr;
    TCheckGroup* chkgrpVal = nullptr;
    QPushButton* btnHisStat = nullptr;

    static constexpr int kStatItem = 2641;
    static QString NoBText() { return QStringLiteral("对不起，请选择号码 B ！"); }
};

} // namespace dv
