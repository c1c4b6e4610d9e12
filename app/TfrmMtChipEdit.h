#pragma once
// Editing one media bet, with the name of the media that published it.
#include "TfrmChipEdit.h"

class QCheckBox;
class QComboBox;

namespace dv {

class TfrmMtChipEdit : public TfrmChipEdit {
    Q_OBJECT
public:
    explicit TfrmMtChipEdit(QWidget* parent = nullptr);
    void SetIssue(const QString&) {}

    QComboBox* cbxMTName = nullptr;
    QCheckBox* chkAutoAdd = nullptr;
};

} // namespace dv
