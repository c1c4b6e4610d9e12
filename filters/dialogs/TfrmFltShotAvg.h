#pragma once
// Setting dialog of "平均命中过滤": compounds (typically media recommendations) picked on the
// ball grid and the range of the average number of numbers a bet shares with them. The text is
// min "~" max on the first line, then one compound a line; the whole list is one condition.
#include "TfrmSupFltBase.h"

namespace dv {

class TfraLotFsChip;

class TfrmFltShotAvg : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltShotAvg(QWidget* parent = nullptr);

    // A compound list that is not empty and a range of two decimals; the warning when asked.
    bool CheckSettings(bool ask);
    // Empty when the settings check fails (its warning shown).
    QString GetConditionText() override;
    void SetConditionText(const QString& text, bool replace) override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;
    // OK keeps the dialog open while the settings do not hold.
    void btnOKClick() override;

    void btnHisStatClick();
    void btnLoadFileClick();

    TfraLotFsChip* fraChip = nullptr;
    QLineEdit* edtMinVal = nullptr;
    QLineEdit* edtMaxVal = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnLoadFile = nullptr;
    QPushButton* btnHisStat = nullptr;

    static QString NoCompoundText() { return QStringLiteral("对不起，媒体推荐投注不能为空！"); }
    static QString BadRangeText() { return QStringLiteral("对不起，请输入正确的平均命中范围值！"); }

private:
    void TakeRange(const QString& answer);
};

} // namespace dv
