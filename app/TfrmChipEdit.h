#pragma once
// Editing one bet of the result.
#include "TfrmChipEditBase.h"

class QLabel;

namespace dv {

class TfrmChipEdit : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmChipEdit(QWidget* parent = nullptr);
    bool SetChipText(const QString& text) override;
    // A bet of the result needs at least the numbers of one single bet in each zone.
    bool IsChipValid() const override;

    QLabel* lblInfo = nullptr;
};

} // namespace dv
