#pragma once
// Setting dialog of the layout filters: the front numbers drawn as a square layout, row and
// column boxes chosen on it, the count range, the empty-row and empty-column ranges and a
// navigator that marks one past draw on the layout. Lines read "R1R4C2:1~3"; the whole text
// starts with the back-zone line and ends with the "R0:" and "C0:" lines of the two boxes.
// A layout type supplies BuildLayout and the filter it edits.
#include "TfrmSupFltBase.h"
#include "unt_LtcFunc_Base.h"

#include <QColor>
#include <array>

class QComboBox;
class QToolButton;

namespace dv {

class TLayoutFilter;

class TfrmFltRangeBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltRangeBase(QWidget* parent = nullptr);

    // The layout of the front numbers (rows of cells, 0 = empty cell).
    TArrByteArrChip FLayout;

    // "R" and the number of each ticked row box, then "C" and the number of each ticked column
    // box, only boxes the layout shows; empty (with a message) when none is ticked.
    QString GetAideText() override;
    void LineToControls(const QString& line) override;
    QString ControlsToLine() override;
    // The back-zone line, the list's lines, then the "R0:" and "C0:" lines of the ticked boxes.
    QString GetConditionText() override;
    // Always replaces the list; the back-zone line and the last "R0:"/"C0:" lines go into their
    // boxes.
    void SetConditionText(const QString& text, bool replace) override;

    // Shows the boxes and labels of the layout's rows and columns and puts each number on its cell.
    virtual void PlaceBallLabels();
    // Marks a draw (bet text) on the layout: front numbers bold red, back numbers bold blue on
    // the labels of the same values.
    virtual void MarkDrawNumbers(const QString& bet);
    virtual void BuildLayout() = 0;

    // What a show does: the layout built and placed, the draw before the current issue marked.
    void FormShow();
    // Tag 1 the next draw, else the previous one; a message at either end.
    void btnPreIssueClick(int tag);
    // Colours each number by the ticked row and column boxes.
    void cbxRow1Click();
    void chkRow0Click();
    // Tag 0 ticks every shown row and column box, tag 1 unticks them.
    void btnSelectAllClick(int tag);
    // The filter assistant: tag 1 empty rows, 2 empty columns, 3 hot-line numbers, else the
    // ticked rows and columns; its range goes into the matching pair of boxes.
    void btnHisFltTagClick(int tag);
    void btnHisFltClick() override { btnHisFltTagClick(0); }

    // Box k of the rows (1-8) and of the columns (1-8).
    QCheckBox* RowBox(int k) const { return FBoxes[size_t(k - 1)]; }
    QCheckBox* ColBox(int k) const { return FBoxes[size_t(8 + k - 1)]; }
    // Whether the layout shows the box (only such boxes take part in a text).
    static bool Shown(const QWidget* w);
    // The label of number n (1-49).
    QLabel* Ball(int n) const { return n >= 1 && n <= 49 ? FBalls[size_t(n - 1)] : nullptr; }

    // Colours of the number labels.
    static QColor CreamColor() { return QColor(0xFF, 0xFB, 0xF0); }
    static QColor ChosenColor() { return QColor(0x80, 0xFF, 0xFF); }
    static QColor PlainTextColor() { return QColor(0x80, 0x80, 0x80); }
    static QColor FrontMarkColor() { return QColor(Qt::red); }
    static QColor BackMarkColor() { return QColor(Qt::blue); }
    static QString EndOfDrawsText() { return QStringLiteral("对不起，已经移动到第一条或最后一条记录！"); }
    static QString NoCountRangeText() { return QStringLiteral("对不起，请选择出号个数的最小值和最大值！"); }
    static QString NoLinesChosenText() { return QStringLiteral("对不起，请选择需要统计过滤的行列号！"); }

    // --- controls ---
    QWidget* pnlCode = nullptr;
    std::array<QLabel*, 7> lblRow{};
    std::array<QLabel*, 7> lblCol{};
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
    QCheckBox* chkRow0 = nullptr;
    QComboBox* cbxMinRow0 = nullptr;
    QComboBox* cbxMaxRow0 = nullptr;
    QCheckBox* chkCol0 = nullptr;
    QComboBox* cbxMinCol0 = nullptr;
    QComboBox* cbxMaxCol0 = nullptr;
    QCheckBox* chkBlue = nullptr;
    QLineEdit* edtIssue = nullptr;
    QToolButton* btnPreIssue = nullptr;
    QToolButton* btnNextIssue = nullptr;
    QPushButton* RzButton1 = nullptr;
    QPushButton* RzButton2 = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnClearAll = nullptr;
    // A row under the count ranges for the buttons a layout type adds.
    QWidget* pnlExtra = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // The filter of the dialog's type with the back-zone box's flag (batch fitting keeps it).
    void PrepareLayoutFilter(TLayoutFilter& filter) const;

private:
    // The ticked rows and columns as "R1R4C2", no message.
    QString ChosenLines() const;
    void ResetBallFonts();
    void SetBallLook(QLabel* ball, const QColor* back, const QColor* text, int bold);

    std::array<QCheckBox*, 16> FBoxes{};
    std::array<QLabel*, 49> FBalls{};
};

} // namespace dv
