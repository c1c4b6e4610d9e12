#pragma once
// Setting dialog of "尾数类型": the positions, a sum-type indicator, the classes of its last
// digit to compare (odd/even, big/small, prime/composite, 阴/阳, remainder by 3, size) and how
// many of them must agree. A line reads YYYYYnn-号码和值|1*0**2:2,3.
#include "TfrmSupFltBase.h"

#include <array>

class QComboBox;
class QRadioButton;
class QToolButton;

namespace dv {

class TfraLotCodeCheck2;

class TfrmGwType : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmGwType(QWidget* parent = nullptr);

    static constexpr int kClasses = 6;
    // The six class characters of the rows ("*" for an unticked row).
    QString Pattern() const;
    // The captions of the ticked count boxes that are shown, joined by ",".
    QString Counts() const;
    // The mask, "-", the indicator, "|", the pattern, ":", the counts; empty (with a message)
    // when no position or no count is chosen.
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    // What a show does: the indicator items.
    void FormShow();
    // A row ticked or not: its choices follow, and only the counts 0..ticked rows are shown.
    void chk1Click(int row);
    // "图" of a row: the class's trend in the filter assistant.
    void btnStat1Click(int row);
    void btnAllSelectCountClick();
    void btnAllSelectTypeClick();
    void btnHisFltClick() override;
    // "历史生成": lines of past draws from the last-digit type generator.
    void btnHisConnClick();

    // The radio button of row k for the class character c (none when the row has no such one).
    QRadioButton* Radio(int row, QChar c) const;
    QCheckBox* RowBox(int k) const { return FChecks[size_t(k - 1)]; }
    QCheckBox* CountBox(int n) const { return FCounts[size_t(n)]; }
    QToolButton* StatButton(int k) const { return FStats[size_t(k - 1)]; }
    // The legend the trend of a class is shown with.
    static QString Legend(const QString& hint);

    TfraLotCodeCheck2* fraLotCodeCheck21 = nullptr;
    QComboBox* cbxItem = nullptr;
    QPushButton* btnAllSelectType = nullptr;
    QPushButton* btnAllSelectCount = nullptr;
    QPushButton* btnHisConn = nullptr;

    static QString IncompleteText() { return QStringLiteral("过滤条件设置不完整，请重新设置！"); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString MaskAndItem() const;
    std::array<QCheckBox*, kClasses> FChecks{};
    std::array<QWidget*, kClasses> FPanels{};
    std::array<QToolButton*, kClasses> FStats{};
    std::array<QCheckBox*, 7> FCounts{};
};

} // namespace dv
