#pragma once
// Condition-list dialog for lines "head:values" whose allowed values are ticked in a check group
// (chkgrpVal) instead of being typed. The base turns the ticked values into the value part of a
// line and back; a type supplies only the head (which item, which positions, which numbers).
//
// How a type's dialog derives from it:
//   class TfrmMyFlt : public TfrmFzValFltBase {
//       TfrmMyFlt() {
//           cbxFZType->addItems({...});            // or pnlItem->hide() when there is no item
//           SetValueRange(0, 7, 8);                 // the value items (default 0..7)
//           SetEditor(myHeadControls);              // placed under the item row
//           AddEditorButton(btnMine);               // optional buttons under the values
//       }
//       QString GetLineHead(bool ask) override;     // "" when the controls give none (warn when ask)
//       void SetLineHead(const QString& head) override;
//       std::unique_ptr<TFilter> CreateFilter() override;
//   };
// Without a subclass, SetHeadConversion gives the same two head functions. GetAideText answers
// GetLineHead(true) unless a type overrides it. "结果统计" (btnResultStat) is hidden until a type
// shows it and gives it its handler. Duplicate lines are asked about before they are added.
#include "TfrmSupFltBase.h"

class QGroupBox;
class QToolButton;
class QHBoxLayout;

namespace dv {

class TCheckGroup;

class TfrmFzValFltBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFzValFltBase(QWidget* parent = nullptr);

    using GetHeadFn = std::function<QString(bool ask)>;
    using SetHeadFn = std::function<void(const QString& head)>;
    void SetHeadConversion(GetHeadFn getHead, SetHeadFn setHead);

    // Shows one condition line: the head, then the values (at most 100 characters). A line whose
    // ":" is missing or first changes nothing.
    void LineToControls(const QString& line) override;
    // head ":" values; empty when the head or the values are empty.
    QString ControlsToLine() override;
    // The head of a line from the controls; empty when the controls select nothing, and then,
    // when ask is set, the type has warned.
    virtual QString GetLineHead(bool ask);
    virtual void SetLineHead(const QString& head);
    // The trimmed texts of the enabled, ticked value items joined by ","; empty (with a warning
    // when asked) when none.
    virtual QString GetCheckedValues(bool ask);
    // Every value item ticked exactly when it is a whole item of the comma list.
    virtual void SetCheckedValues(const QString& values);
    QString GetAideText() override;

    // The value items (the defaults are 0..7, eight to a row).
    void SetValueItems(const QStringList& items, int columns = 0);
    void SetValueRange(int from, int to, int columns = 0);
    // A button in the row under the value items.
    void AddEditorButton(QWidget* button);

    void btnAllValClick();
    void btnRevValClick();
    // The filter assistant's "min~max" ticks every value item in the range, enabled or not.
    void btnHisFltClick() override;

    // The type's head controls go between the item row and the value items.
    QWidget* EditorHost() const override;

    QGroupBox* grpbFilter = nullptr;
    QWidget* pnlItem = nullptr;       // "[过滤项目]" and the item chooser
    QLabel* lblFZType = nullptr;
    QComboBox* cbxFZType = nullptr;
    QWidget* pnlHead = nullptr;
    QLabel* lblVal = nullptr;         // "[保留范围]"
    TCheckGroup* chkgrpVal = nullptr;
    QToolButton* btnAllVal = nullptr;
    QToolButton* btnRevVal = nullptr;
    QPushButton* btnResultStat = nullptr;

    static QString NoValueText() { return QStringLiteral("对不起，请至少选择一个以上保留值！"); }

private:
    QHBoxLayout* FButtonRow = nullptr;
    GetHeadFn FGetHead;
    SetHeadFn FSetHead;
};

} // namespace dv
