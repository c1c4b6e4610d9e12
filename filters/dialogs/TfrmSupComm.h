#pragma once
// Setting dialog of "高级常规过滤": sixteen indicator rows (tick, value list with its picker,
// back-zone box), the counts of ticked conditions that may hold, and the batch setting of the
// ticked rows' value lists from past draws. A line reads R-奇号个数|2,3/B-号码和值|70,71:1,2.
#include "TfrmSupFltBase.h"

#include <array>

class QGroupBox;
class QToolButton;

namespace dv {

class TfrmSupComm : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmSupComm(QWidget* parent = nullptr);

    static constexpr int kRows = 16;
    struct TRowDef {
        const char* Indicator; // the indicator's name (the row box's hint)
        const char* Caption;
        bool BackZone;         // whether the back-zone box is enabled
    };
    static const std::array<TRowDef, kRows>& Rows();

    // The ticked rows as "R-name|values" (or "B-" with the back box), joined by "/"; empty with a
    // message when no row is ticked or a ticked row has no values.
    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    // The row (1-16) of an indicator name, 0 for none.
    static int RowOf(const QString& indicator);
    void btnSelectAllClick();
    void btnIncludeBlueClick();
    // "选号" of row k: the picker over the indicator's range.
    void btnSet1Click(int row);
    // "设置": the picker for the counts 0-16.
    void btnSelectCodeClick();
    // The filter assistant of the common filter for the row's indicator.
    void lblCaption1Click(int row);
    void btnHisFltClick() override;
    // "↓批量设置": the ticked rows' value lists fitted to past draws.
    void btnBatSetClick();

    struct TRow {
        QCheckBox* Item = nullptr;
        QLabel* Caption = nullptr;
        QLineEdit* Code = nullptr;
        QToolButton* Set = nullptr;
        QCheckBox* Blue = nullptr;
    };
    const TRow& Row(int k) const { return FRows[size_t(k - 1)]; }

    QGroupBox* grpItem = nullptr;
    QLineEdit* edtCodeVal = nullptr;
    QPushButton* btnSelectCode = nullptr;
    QToolButton* btnSelectAll = nullptr;
    QToolButton* btnIncludeBlue = nullptr;
    QPushButton* btnBatSet = nullptr;

    static QString NoRowText() { return QStringLiteral("请至少选择一个过滤条件"); }
    static QString NoValuesText() { return QStringLiteral("请设置过滤条件值!"); }
    static QString NoCountsText() { return QStringLiteral("请至少设置一个保留值！"); }
    static QString NoBatchRowText() { return QStringLiteral("对不起，请选择要处理的过滤条件！"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<TRow, kRows> FRows{};
};

} // namespace dv
