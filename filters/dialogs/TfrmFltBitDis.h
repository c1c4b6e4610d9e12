#pragma once
// Setting dialog of "位势间距": allowed values for chosen circular gaps of the front numbers and
// how many of these conditions may hold. A line reads 1=0,1,2|3=2,3,4:1,2.
#include "TfrmCondCountBase.h"

#include <array>

class QToolButton;

namespace dv {

class TfrmFltBitDis : public TfrmCondCountBase {
    Q_OBJECT
public:
    explicit TfrmFltBitDis(QWidget* parent = nullptr);

    static constexpr int kGaps = 5;
    // "k=values" of each ticked gap, joined by "|".
    QString GetAideText() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    // A gap box ticked or not: its row follows, and so do the count items.
    void chkDis1Click(int row);
    void btnSelectAllClick();
    // "选": the picker over every value a gap can take.
    void btnSetDis1Click(int row);
    // "图": the gap's trend in the filter assistant; its range becomes the row's values.
    void btnStat1Click(int row);

    struct TRow {
        QCheckBox* Dis = nullptr;
        QLineEdit* Val = nullptr;
        QToolButton* Set = nullptr;
        QToolButton* Stat = nullptr;
    };
    const TRow& Row(int k) const { return FRows[size_t(k - 1)]; }
    QPushButton* btnSelectAll = nullptr;

    static QString NoValuesText() { return QStringLiteral("对不起，请设置所选间距的间距值！"); }

protected:
    // A ticked gap without values is refused.
    bool CheckRows() override;

private:
    std::array<TRow, kGaps> FRows{};
};

} // namespace dv
