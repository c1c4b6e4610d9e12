#pragma once
// The value picker ("设置号码范围"): the user ticks the allowed values of a condition among
// an item's range, directly or by range, last digit or last-digit class.
#include "TfrmFileBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QWidget;

namespace dv {

class TfrmSetFltBound : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmSetFltBound(QWidget* parent = nullptr);

    // The picker for min..max; on OK text := the ticked values joined by ",", else current.
    static void SelectValues(int min, int max, QString& text, const QString& current);

    void Fill(int min, int max, const QString& current);
    // The ticked values joined by ",".
    QString TickedText() const;
    void btnOKClick();
    void SelectButtonClick(int tag);     // 0 全选, 1 全清, 2 反选
    void QuickSetClick(int tag);         // 0 仅选, 1 追选, 2 清除所选
    bool MatchUnitsClass(int value) const;
    QString GetCheckGroupText(const QList<QCheckBox*>& group) const;

    QListWidget* chkValue = nullptr;
    QComboBox* cbxSetType = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
    QWidget* pnlBoundSet = nullptr;
    QWidget* pnlGwSet = nullptr;
    QWidget* pnlGwType = nullptr;
    QList<QCheckBox*> chkgrpGwVal;  // "0" .. "9"
    QList<QCheckBox*> chkgrpGwType; // 奇 偶 大 小 质 合 阴 阳

private:
    void ShowPanel(int index);
    bool Matches(int value) const;
};

} // namespace dv
