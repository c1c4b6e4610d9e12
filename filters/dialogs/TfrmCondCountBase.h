#pragma once
// The dialogs whose line is the conditions of the ticked rows, ":" and how many of them may
// hold (position gaps, position numbers, remainder ratios): the count items "0".."m" follow the
// ticked rows, the filter assistant ticks a range of them, and the hidden "历史生成" appends
// generated lines. A type builds its rows, gives GetAideText and reads lines back.
#include "TfrmSupFltBase.h"

#include <QList>

namespace dv {

class TCheckGroup;

class TfrmCondCountBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmCondCountBase(QWidget* parent = nullptr);

    // The boxes of the conditions (a ticked and enabled box adds a count item).
    QList<QCheckBox*> FCondBoxes;

    // chkgrpVal := "0" .. the number of ticked and enabled condition boxes, none ticked.
    void RebuildCounts();
    // Ticks exactly the count items that are items of the comma list.
    void ShowCounts(const QString& counts);
    // The ticked count items joined by ",".
    QString CountsText() const;
    // The aide text, ":" and the counts; the message of an incomplete line and "" when either
    // is empty or a row is refused.
    QString ControlsToLine() override;
    // The assistant for the aide text under the type's name; its range ticks exactly those counts.
    void btnHisFltClick() override;
    // The history generator (shown by the program only where its lines suit the type).
    void btnHisConnClick();

    static QString IncompleteText() { return QStringLiteral("过滤条件设置不完整，请重新设置！"); }

    TCheckGroup* chkgrpVal = nullptr;
    QPushButton* btnHisConn = nullptr;
    // The service code of "历史生成".
    int HisConnCode = 2005;

protected:
    // The rows as the user set them may be refused (with a message) before a line is made.
    virtual bool CheckRows() { return true; }
    // The counts group and the generator button, placed by the type below its rows.
    QWidget* CountPanel(QWidget* parent, const QString& caption);
};

} // namespace dv
