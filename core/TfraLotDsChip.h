#pragma once
// One draw shown in seven drop-down lists (five front numbers, two back numbers), with a list
// "全" (01-35) that moves all seven to the same number (the back lists only to 01-12).
#include "TfraChipBase.h"

class QComboBox;

namespace dv {

class TfraLotDsChip : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraLotDsChip(QWidget* parent = nullptr);
    void InitFrame(const QString& issue) override;
    // "01 02 03 04 05 + 01 02"
    QString GetChipText() const override;
    // Blanks and "+" dropped, then two characters a list; an absent item leaves its list
    // without a selection.
    bool SetChipText(const QString& text) override;
    QComboBox* Code(int i) const { return cbxCode_[i]; } // 0..6
    QComboBox* CodeAll() const { return cbxCodeAll_; }

private:
    QComboBox* cbxCode_[7] = {};
    QComboBox* cbxCodeAll_ = nullptr;
    bool loading_ = false;
};

} // namespace dv
