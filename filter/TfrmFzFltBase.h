#pragma once
// Condition-list dialog for lines of the form [K-|D-]head:values: the keep/delete choice, the
// value list with its picker and the filter assistant. A type supplies only the head part:
// override GetLineHead / SetLineHead / GetItemName, or call SetHeadConversion.
#include "TfrmSupFltBase.h"

class QGroupBox;
class QRadioButton;

namespace dv {

class TfrmFzFltBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFzFltBase(QWidget* parent = nullptr);

    using GetHeadFn = std::function<QString(bool ask)>;
    using SetHeadFn = std::function<void(const QString& head)>;
    using ItemNameFn = std::function<QString()>;
    void SetHeadConversion(GetHeadFn getHead, SetHeadFn setHead, ItemNameFn itemName = {});

    // The item and position part of a line; empty when the controls give none (with a warning
    // when asked).
    virtual QString GetLineHead(bool ask);
    virtual void SetLineHead(const QString& head);
    // The chosen indicator, whose value range bounds the value picker.
    virtual QString GetItemName();
    virtual QString GetValueText();
    // "a~b" is shown as every integer from a to b.
    virtual void SetValueText(const QString& text);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;

    void btnSelectValueClick();
    void btnHisFltClick() override;

    // The type's head controls go into the settings group.
    QWidget* EditorHost() const override;
    // Shows the range combo boxes (hidden unless a type uses them).
    void ShowRangeCombos(bool show);

    QGroupBox* grpbFilter = nullptr;
    QWidget* pnlHead = nullptr;
    QLabel* lblOperation = nullptr;
    QRadioButton* rdbKeep = nullptr;
    QRadioButton* rdbDelete = nullptr;
    QWidget* pnlRange = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
    QLineEdit* edtValue = nullptr;
    QPushButton* btnSelectValue = nullptr;

    // The largest range that SetValueText expands into a list.
    static constexpr int kMaxExpandedValues = 100000;

private:
    GetHeadFn FGetHead;
    SetHeadFn FSetHead;
    ItemNameFn FItemName;
};

} // namespace dv
