#pragma once
// Setting dialog of "余数比例": a divisor, for chosen remainders how many numbers must leave
// them, and how many of these statements may hold; a past draw can show its own pattern. A line
// reads R10|0=1,3=2:1,2 ("B" counts the back numbers too).
#include "TfrmCondCountBase.h"

#include <array>

class QComboBox;

namespace dv {

class TfrmFltModScale : public TfrmCondCountBase {
    Q_OBJECT
public:
    explicit TfrmFltModScale(QWidget* parent = nullptr);

    static constexpr int kRemainders = 10;
    // "R" or "B", the divisor, "|" and "r=count" of each ticked remainder; empty when none.
    QString GetAideText() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    // What a show does: every issue, newest first, the last drawn one chosen.
    void FormShow();
    // A new divisor: every remainder unticked, the remainders below it offered.
    void cbxDivChange();
    // The chosen draw's numbers counted by remainder into the rows.
    void cbxIssueChange();
    void chkMod1Click(int remainder);
    void btnSelectAllClick();
    void btnCountSelectAllClick();
    int Divisor() const;

    struct TRow {
        QCheckBox* Mod = nullptr;
        QComboBox* Count = nullptr;
    };
    const TRow& Row(int r) const { return FRows[size_t(r)]; }

    QComboBox* cbxDiv = nullptr;
    QCheckBox* chkIncludeSpec = nullptr;
    QComboBox* cbxIssue = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnCountSelectAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The remainder boxes below the divisor enabled, the others unticked and disabled.
    void OfferRemainders();
    std::array<TRow, kRemainders> FRows{};
};

} // namespace dv
