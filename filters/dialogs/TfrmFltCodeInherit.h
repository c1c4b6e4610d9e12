#pragma once
// Setting dialog of "号码遗传过滤": an earlier draw (chosen by its issue, shown in the one-draw
// frame), what is compared with it (repeated numbers, same parity or same primality by
// position) and the allowed range. Line: kind, generation index, ":", draw, ":", min "~" max.
#include "TfrmSupFltBase.h"

namespace dv {

class TfraLotDsChip;

class TfrmFltCodeInherit : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCodeInherit(QWidget* parent = nullptr);

    // The issues before the current issue, newest first (index 0 = generation 0).
    static QStringList EarlierIssues();
    // "YC", "JO", "ZH" in the order of the kind list.
    static QString KindCode(int index);

    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;

    // The frame shows the draw of the chosen issue.
    void cbxHisIssueChange();

    QComboBox* cbxHisIssue = nullptr;
    TfraLotDsChip* fraChip = nullptr;
    QComboBox* cbxFzType = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;

    static QString NoDrawText() { return QStringLiteral("对不起，请选择完整的开奖号码！"); }
    static QString NoRangeText() { return QStringLiteral("对不起，请设置遗传个数的范围！"); }
};

} // namespace dv
