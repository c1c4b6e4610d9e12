#pragma once
// The cold numbers of the method 冷号注水 and how many of them a bet may hold.
#include "TfrmChipEditBase.h"

class QComboBox;

namespace dv {

class TfrmCoolImmit : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmCoolImmit(QWidget* parent = nullptr);

    // Front numbers + ":" + min + "-" + max.
    QString GetText() const;
    // Ignored unless the first ":" follows at least three numbers.
    void SetText(const QString& text);

    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
};

} // namespace dv
