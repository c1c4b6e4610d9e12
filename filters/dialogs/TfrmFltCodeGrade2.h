#pragma once
// Setting dialog of "号码等级和过滤": each front number gets a grade 0-11 (grade 0 holds every
// number not given another grade), and bets are kept or removed by the sum of the grades of
// their five front numbers. Line: "K-" or "D-", "0=..,1=..,...,11=..", "|", min, "-", max.
#include "TfrmSupFltBase.h"

#include <array>

class QRadioButton;

namespace dv {

class TfrmFltCodeGrade2 : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCodeGrade2(QWidget* parent = nullptr);

    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;

    // "选择号码" of grade g (1-11): the ball picker over grade 0 and grade g.
    void btnCodeClick(int grade);
    // Every number in one grade only: the first of the given order that holds it keeps it, and
    // grade 0 takes every number no other grade holds.
    void NormaliseGrades(const QList<int>& order);
    void ShowGrade(int grade, const QString& numbers);

    std::array<QLineEdit*, 12> edtCode{};
    std::array<QPushButton*, 12> btnCode{}; // btnCode[0] is none
    QRadioButton* rdbKeep = nullptr;
    QRadioButton* rdbDelete = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
};

} // namespace dv
