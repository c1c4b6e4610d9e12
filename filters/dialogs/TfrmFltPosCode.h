#pragma once
// Setting dialog of "位势号码": a number range for chosen positions (front 1-5 ascending, back
// 1-2) and how many of these ranges a bet may meet. A line reads 1=1-6|5=30-35|6=1-4:2,3.
#include "TfrmCondCountBase.h"

#include <array>

class QComboBox;
class QToolButton;

namespace dv {

class TfrmFltPosCode : public TfrmCondCountBase {
    Q_OBJECT
public:
    explicit TfrmFltPosCode(QWidget* parent = nullptr);

    static constexpr int kPositions = 7;
    // "k=min-max" of each ticked position, joined by "|".
    QString GetAideText() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    void chkDis1Click(int row);
    void btnSelectAllClick();
    // "图": the position's number trend in the filter assistant; its range goes into the row.
    void btnStat1Click(int row);

    struct TRow {
        QCheckBox* Dis = nullptr;
        QComboBox* Min = nullptr;
        QComboBox* Max = nullptr;
        QToolButton* Stat = nullptr;
    };
    const TRow& Row(int k) const { return FRows[size_t(k - 1)]; }
    QPushButton* btnSelectAll = nullptr;

protected:
    // A ticked position whose lowest number is above its highest is refused.
    bool CheckRows() override;

private:
    std::array<TRow, kPositions> FRows{};
};

} // namespace dv
