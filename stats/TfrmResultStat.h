#pragma once
// The result distribution window ("投注结果分布统计"): how the single bets of the result spread
// over the values of one number indicator, as a bar chart and an HTML table with percentages.
// One tab per indicator; the position mask chooses the numbers the value is taken from.
#include "TfrmBase.h"
#include "unt_ResultStat.h"

class QPushButton;
class QTabBar;
class QTextBrowser;
class TChipStream;

namespace dv {

class TfraLotCodeCheck;
class TStatChartView;

class TfrmResultStat : public TfrmBase {
    Q_OBJECT
public:
    TfrmResultStat(TChipStream& result, QWidget* parent = nullptr);

    // Selects the tab of that caption (none: the first stays), takes a mask of seven characters,
    // computes the page once and shows the window modally.
    static void ShowResultStat(const QString& name, const QString& mask, int helpTopic, TChipStream& result,
                               QWidget* parent = nullptr);

    // Selects the tab whose trimmed caption is the name; False when there is none.
    bool SelectTab(const QString& name);
    // Counts the result for the active tab and shows chart and page. False when nothing was shown
    // (a tab without an indicator, a cancel, a read or write error).
    bool Compute();

    int HelpTopic = 0;
    const TResultDistribution& Distribution() const { return FDist; }

    QTabBar* tabItems = nullptr;
    QTextBrowser* webStat = nullptr;
    TStatChartView* chtStat = nullptr;
    TfraLotCodeCheck* fraPosMask = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;

private:
    TChipStream& FResult;
    TResultDistribution FDist;
};

} // namespace dv
