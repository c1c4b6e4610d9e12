/*
 * Counts how the single bets of a result stream spread over the values of one indicator and
 * presents that count twice, as bars on a chart and as rows of an HTML page. The active tab and
 * the position mask together give the item to count; Compute scans the stream, keeps the
 * distribution in FDist and fills both views from it. The refresh button, a tab change in the
 * visible window and the static entry point all end in Compute, which turns a request away while
 * another job is running.
 */
#include "TfrmResultStat.h"

#include "TfraLotCodeCheck.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_HelpContext.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_StatChart.h"
#include "unt_StatPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace dv {
namespace {
// A result of more single bets than this is counted under the progress window (with Cancel).
constexpr int64_t kProgressBets = 4'000'000;
} // namespace

// Builds the widgets but counts nothing. FResult is only a reference, so the stream must live at
// least as long as the window.
TfrmResultStat::TfrmResultStat(TChipStream& result, QWidget* parent) : TfrmBase(parent), FResult(result) {
    setObjectName(QStringLiteral("frmResultStat"));
    setWindowTitle(QStringLiteral("投注结果分布统计"));
    HelpTopic = help::ResultStat;
    setProperty("HelpContext", HelpTopic);
    auto* root = new QVBoxLayout(this);

    tabItems = new QTabBar(this);
    tabItems->setObjectName(QStringLiteral("tabItems"));
    tabItems->setExpanding(false);
    tabItems->setUsesScrollButtons(true);
    for (const TResultStatTab& t : TResultStat::Tabs()) {
        const int i = tabItems->addTab(QString::fromUtf8(t.Caption));
        // The divisor travels as tab data, and Compute hands it back to ItemOf with the caption.
        // Only tabs with a positive divisor get the remainder hint.
        tabItems->setTabData(i, t.Divisor);
        if (t.Divisor > 0) tabItems->setTabToolTip(i, TResultStat::RemainderHint());
    }
    root->addWidget(tabItems);

    auto* body = new QHBoxLayout;
    fraPosMask = new TfraLotCodeCheck(this);
    fraPosMask->SetAllChecked(true);
    body->addWidget(fraPosMask, 0, Qt::AlignTop);
    auto* split = new QSplitter(Qt::Vertical, this);
    chtStat = new TStatChartView(split);
    chtStat->setObjectName(QStringLiteral("chtStat"));
    chtStat->setMinimumHeight(260);
    webStat = new QTextBrowser(split);
    webStat->setObjectName(QStringLiteral("webStat"));
    webStat->clear(); // a blank page until the first count
    split->addWidget(chtStat);
    split->addWidget(webStat);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    body->addWidget(split, 1);
    root->addLayout(body, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnHelp = new QPushButton(QStringLiteral("帮助"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnClose = new QPushButton(QStringLiteral("关 闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(btnRefresh);
    row->addWidget(btnHelp);
    row->addWidget(btnClose);
    root->addLayout(row);

    connect(btnRefresh, &QPushButton::clicked, this, [this] { Compute(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { TLotControl::ShowHelp(HelpTopic); });
    // Connected after the tabs are filled, so adding them triggers nothing. The visibility test
    // keeps SelectTab on a hidden window from counting; otherwise ShowResultStat would count
    // twice.
    connect(tabItems, &QTabBar::currentChanged, this, [this] {
        if (isVisible()) Compute();
    });
    resize(900, 620);
}

// Tab and mask are set while the window is hidden, then one count runs before the modal loop. A
// help topic of zero or less keeps the constructor's topic, and a mask of another length leaves
// all positions checked. The answer of Compute is not used, so the window opens even after a
// failed count.
void TfrmResultStat::ShowResultStat(const QString& name, const QString& mask, int helpTopic, TChipStream& result,
                                    QWidget* parent) {
    TfrmResultStat w(result, parent);
    if (helpTopic > 0) {
        w.HelpTopic = helpTopic;
        w.setProperty("HelpContext", helpTopic);
    }
    w.SelectTab(name);
    if (mask.size() == 7) w.fraPosMask->SetPosMask(mask);
    w.Compute();
    TModalSeam::Exec(&w);
}

// Both texts are trimmed and the first match wins; without a match the current tab stays.
bool TfrmResultStat::SelectTab(const QString& name) {
    for (int i = 0; i < tabItems->count(); ++i)
        if (tabItems->tabText(i).trimmed() == name.trimmed()) {
            tabItems->setCurrentIndex(i);
            return true;
        }
    return false;
}

bool TfrmResultStat::Compute() {
    // Tested before this method opens its own job scope below, so that it looks for a foreign job
    // and not for its own.
    if (TJobScope::Running()) return false;
    const int tab = tabItems->currentIndex();
    if (tab < 0) return false;
    TPosMask mask{};
    TLtcFuncBase::ParseMask(fraPosMask->GetPosMask(), mask);
    TResultStatItem item;
    if (!TResultStat::ItemOf(tabItems->tabText(tab), tabItems->tabData(tab).toInt(), mask, item)) return false;

    TJobScope job;
    // Exactly 4,000,000 bets still run without the progress window; 4,000,001 open it.
    TfrmProgress* progress = FResult.TotalBets > kProgressBets ? TfrmProgress::Instance() : nullptr;
    if (progress) progress->SetInfo(QStringLiteral("正在统计投注结果分布，请稍等 ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The count goes into a local first: after a cancel or a read error FDist, chart and page
    // still show the previous result.
    TResultDistribution d;
    const TScanResult r = TResultStat::Compute(FResult, item, d,
                                               progress ? static_cast<IProgressSink&>(*progress) : NullProgress());
    if (progress) progress->close();
    if (!r.Ok) {
        // The wait cursor is taken back before the message box. A cancel ends silently, since the
        // user asked for it.
        QApplication::restoreOverrideCursor();
        if (!r.Cancelled) TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注结果读取失败！\r\n") + r.Error, this);
        return false;
    }
    FDist = std::move(d);

    chtStat->ClearSeries();
    chtStat->SetTitle(item.Name);
    // Each whole number between the bounds gets a point: 3 to 6 gives four bars, whatever their
    // counts. Without bets there is no range to walk, and the chart keeps only its title.
    if (FDist.Bets > 0)
        for (int v = FDist.Lowest; v <= FDist.Highest; ++v)
            chtStat->AddPoint(TStatChartView::kBarSeries, QString::number(v), double(FDist.CountOf(v)));
    chtStat->Refresh();

    QString error;
    const QString page = TStatPage::WorkFile();
    const bool written = TStatPage::BuildStatPage(TStatPage::Template2File(), item.Name, page,
                                                  TResultStat::BuildRows(item.Name, FDist), &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，统计页面保存失败！\r\n") + error, this);
        return false;
    }
    TStatPage::ShowPage(webStat, page);
    return true;
}

} // namespace dv
