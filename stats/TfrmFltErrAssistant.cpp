/*
 * Counts how many errors past draws gave against a prepared job and shows the counts as a trend, a
 * histogram or a table. A static opener creates the window, calls one of the three setters, runs
 * the query once and returns the answer box's text if the window was accepted. The setter fills
 * stat_, BuildStatReport has Count() fill its values, and the three views draw from them.
 * countedKey_ names the range, box and source those values belong to, so a change of view needs no
 * new count. A setter must run before the first report.
 */
#include "TfrmFltErrAssistant.h"

#include "TfrmProgress.h"
#include "dv_plugin.h"
#include "unt_DrawGridModel.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_HistoryArray.h"
#include "unt_LotFunc.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"
#include "unt_StatHtml.h"
#include "unt_StatPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// The provider sits in a function-local static, so it exists from the first call on, whatever
// order the program's static objects start in. It is empty until SetFilterFactory stores one.
std::function<TFilterFactoryBase*()>& programFactory() {
    static std::function<TFilterFactoryBase*()> f;
    return f;
}
} // namespace

void TfrmFltErrAssistant::SetFilterFactory(std::function<TFilterFactoryBase*()> provider) {
    programFactory() = std::move(provider);
}
// The provider is asked at each call and the pointer is not kept, so a filter set that changes
// later is picked up. The result is null without a provider and also when the provider itself
// returns null.
TFilterFactoryBase* TfrmFltErrAssistant::FilterFactory() { return programFactory() ? programFactory()() : nullptr; }

TfrmFltErrAssistant::TfrmFltErrAssistant(QWidget* parent) : TfrmStatBase(parent) {
    setObjectName(QStringLiteral("frmFltErrAssistant"));
    setWindowTitle(QStringLiteral("容错助手"));
    HelpContext = help::ErrAssistant;
    chkIncBlue = new QCheckBox(QStringLiteral("包含后区"), pnlTop);
    chkIncBlue->setObjectName(QStringLiteral("chkIncBlue"));
    chkIncBlue->setChecked(true);
    // The box was ticked just above, and that state is the default handed to ReadBool for a
    // setting that was never saved.
    chkIncBlue->setChecked(
        TStatSettings::Ini().ReadBool(TStatSettings::Section(), QStringLiteral("IncBlue"), chkIncBlue->isChecked()));
    TopExtra()->addWidget(chkIncBlue);
    lblInfo->hide();
    FillIssueRange();

    // The draws of the range on the left.
    gridModel_ = new TDrawGridModel({{QStringLiteral("LotIssue"), QStringLiteral("期号"), {}, QStringLiteral("2024001")},
                                     {QStringLiteral("Result"), QStringLiteral("开奖结果"), {}, QStringLiteral("00 00 00 00 00+00 00")},
                                     {QStringLiteral("Bonus1"), QStringLiteral("一等奖"), {}, QStringLiteral("10000000")}},
                                    this);
    grdIssue = TDrawGridModel::MakeGrid(gridModel_, pnlItem, QStringLiteral("grdIssue"));
    ItemLayout()->addWidget(grdIssue, 1);
    lblGridFooter = new QLabel(pnlItem);
    lblGridFooter->setObjectName(QStringLiteral("lblGridFooter"));
    ItemLayout()->addWidget(lblGridFooter);
    pnlMain->setSizes({330, 710});

    // The item and the answer under the report.
    const TAnswerPanel answer = AddAnswerPanel(false);
    edtFltSet = answer.Item;
    edtFltCon = answer.Answer;
    btnOneFltOk = answer.Ok;
    btnOneFltCancel = answer.Cancel;
    // "刷新" counts again; the view buttons only show the same counts another way.
    disconnect(btnQuery, &QPushButton::clicked, this, nullptr);
    // Earlier connections from the button to this window are dropped first, so one click cannot
    // run the report twice. An empty key matches no range, which is what makes BuildStatReport
    // count again.
    connect(btnQuery, &QPushButton::clicked, this, [this] {
        countedKey_.clear();
        btnQueryClick();
    });
    ItemID = -1;
}

TfrmFltErrAssistant::~TfrmFltErrAssistant() = default;

// Saved under the key the constructor reads, so the next window starts with the same box state.
void TfrmFltErrAssistant::FormClose() {
    TStatSettings::WriteBool(TStatSettings::Section(), QStringLiteral("IncBlue"), chkIncBlue->isChecked());
}

// Only the filter's address is kept, so the caller's object must live until the window has closed.
// The key does not name the item, so it has to be cleared here or the previous item's values would
// be shown.
void TfrmFltErrAssistant::SetFilter(TFilter& filter, const QString& fltName) {
    source_ = 0;
    stat_.Kind = 1;
    stat_.Filter = &filter;
    stat_.Factory = nullptr;
    stat_.ItemID = TLotFunc::GetIndexID(fltName);
    stat_.ItemCaption = ItemCaption = fltName;
    ItemID = 1;  // the report's argument is the kind
    edtFltSet->setText(fltName + QStringLiteral(" 历史容错统计"));
    countedKey_.clear();
}

// Kind 0 counts over the whole factory, so no single filter is set and -1 stands where the other
// setters put an index id. The factory is held by address and must outlive the window.
void TfrmFltErrAssistant::SetTotal(TFilterFactoryBase& factory) {
    source_ = 0;
    stat_.Kind = 0;
    stat_.Filter = nullptr;
    stat_.Factory = &factory;
    stat_.ItemID = -1;
    stat_.ItemCaption = ItemCaption = QStringLiteral("总容错");
    ItemID = 0;
    edtFltSet->setText(QStringLiteral("总容错") + QStringLiteral(" 历史总容错统计"));
    countedKey_.clear();
}

// source_ 1 sends Count() to the plug-in's own values, read with these settings, and the history
// is not loaded. The factory may be null here and is passed on as it is.
void TfrmFltErrAssistant::SetPlugin(TFilterFactoryBase* factory, const QString& pluginName, const QString& settings) {
    source_ = 1;
    stat_.Kind = 1;
    stat_.Filter = nullptr;
    stat_.Factory = factory;
    stat_.ItemID = TLotFunc::GetIndexID(pluginName);
    stat_.ItemCaption = ItemCaption = pluginName;
    pluginSettings_ = settings;
    ItemID = 1;
    edtFltSet->setText(pluginName + QStringLiteral(" 历史容错统计"));
    countedKey_.clear();
}

// True means that the count ran, not that it found draws: an empty result also answers true. On
// false the caller must not keep the key.
bool TfrmFltErrAssistant::Count() {
    stat_.MinIssue = cbxIssueMin->currentText();
    stat_.MaxIssue = cbxIssueMax->currentText();
    stat_.IncludeBack = chkIncBlue->isChecked();
    // Raised before the work starts, so runs that fail are counted as well.
    ++countRuns_;
    bool ok = false;
    if (source_ == 0) {
        THistoryArray history;
        QString error;
        if (!history.Load(&error)) {
            stat_.Values.clear();
            TShareFunc::ShowErrorBox(error, this);
            return false;
        }
        try {
            ok = stat_.ComputeErrCounts(history, *TfrmProgress::Instance());
        } catch (const std::exception& e) {
            // A filter that fails on the way: the program's bet and issue are back already.
            TfrmProgress::Instance()->close();
            // The failure may come after some draws were counted; clearing keeps a partial result
            // from being drawn as a full one.
            stat_.Values.clear();
            TShareFunc::ShowErrorBox(QStringLiteral("容错统计失败：%1").arg(QString::fromUtf8(e.what())), this);
            return false;
        }
        TfrmProgress::Instance()->close();
        // Failed draws are only reported here; ok keeps what ComputeErrCounts answered.
        if (!stat_.FailedIssues.isEmpty())
            TShareFunc::ShowInfoBox(TFltErrStat::FailedIssuesText(stat_.FailedIssues), this);
    } else {
        ok = stat_.LoadPluginErrCounts(pluginSettings_);
        if (ok && stat_.SkippedEntries > 0)
            TShareFunc::ShowInfoBox(QStringLiteral("过滤插件返回的数据中有 %1 条无法识别，已略过。").arg(stat_.SkippedEntries), this);
    }
    if (!ok) {
        // Nothing more to say when the user himself stopped at the preparation question.
        if (!stat_.LastError().isEmpty()) TShareFunc::ShowWarningBox(stat_.LastError(), this);
        return false;
    }
    if (stat_.Values.empty() && !stat_.Cancelled) TShareFunc::ShowInfoBox(TFltErrStat::NoDrawsText(), this);
    return true;
}

// The argument is not used, because the setter has already put the kind and the item into stat_.
void TfrmFltErrAssistant::BuildStatReport(int) {
    SummaryText.clear();
    Minimum = 0;
    Maximum = 0;
    // For 2024001 to 2024030 with the box ticked and a filter object as source, the key is
    // "2024001|2024030|1|0".
    const QString key = cbxIssueMin->currentText() + u'|' + cbxIssueMax->currentText() + u'|'
                        + QString::number(chkIncBlue->isChecked()) + u'|' + QString::number(source_);
    if (key != countedKey_) {
        // A failed count leaves the key empty. A real key has its three bars at least, so the next
        // report cannot match and counts again.
        countedKey_ = Count() ? key : QString();
        if (countedKey_.isEmpty()) stat_.Values.clear();
    }
    ClearChartSeries();
    if (stat_.Values.empty()) {
        // An empty key means that the count failed; a filled one with no values means that it ran
        // and found no draws.
        const QString why = countedKey_.isEmpty() ? QStringLiteral("没有统计结果。") : TFltErrStat::NoDrawsText();
        const QString note = QStringLiteral("<tr><td align=\"center\" height=\"40\">") + why + QStringLiteral("</td></tr>");
        QString error;
        if (TStatPage::BuildStatPage(TemplatePath, ItemCaption, TStatPage::WorkFile(), note, &error))
            TStatPage::ShowPage(webStat, TStatPage::WorkFile());
        ShowPageView();
        pnlChartTool->show();
    } else if (btnChartZST->isChecked()) {
        ShowChartView(true);
        DrawErrTrend();
        Chart1->Refresh();
    } else if (btnChartZFT->isChecked()) {
        ShowChartView(true);
        DrawErrHistogram();
        Chart1->Refresh();
    } else {
        BuildErrTable();
    }
    SummaryText = stat_.SummaryText();
    // Both ends are optional in stat_; without a value the 0 set at the start stays.
    if (stat_.Minimum) Minimum = *stat_.Minimum;
    if (stat_.Maximum) Maximum = *stat_.Maximum;
    RefreshGrid();
    // Each report writes its summary over the text in the box, and RunForm returns whatever stands
    // there when the window is accepted.
    edtFltCon->setText(SummaryText);
}

void TfrmFltErrAssistant::DrawErrTrend() {
    Chart1->SetTitle(ItemCaption + QStringLiteral(" 容错走势\r\n") + QStringLiteral(" "));
    for (const TIssueVal& v : stat_.Values) Chart1->AddPoint(0, v.Issue, v.Value);
}

void TfrmFltErrAssistant::DrawErrHistogram() {
    Chart1->SetTitle(ItemCaption + QStringLiteral(" 容错分布\r\n") + QStringLiteral(" "));
    for (const THistogramBar& b : stat_.Histogram()) Chart1->AddPoint(TStatChartView::kBarSeries, b.Label, b.Count);
}

// If the page cannot be written, the view on screen is left as it was.
void TfrmFltErrAssistant::BuildErrTable() {
    QString error;
    if (!TStatPage::BuildStatPage(TemplatePath, ItemCaption, TStatPage::WorkFile(), stat_.ErrTableRows(), &error)) {
        TShareFunc::ShowErrorBox(error, this);
        return;
    }
    TStatPage::ShowPage(webStat, TStatPage::WorkFile());
    ShowPageView();
    pnlChartTool->show();  // the view buttons stay, to go back to a chart
}

void TfrmFltErrAssistant::RefreshGrid() {
    QString a = cbxIssueMin->currentText(), b = cbxIssueMax->currentText();
    // The draws counted, whichever way round the range was typed.
    if (b < a) std::swap(a, b);
    QString error;
    // COALESCE is needed because joining a null Result2 with || would make the whole text null.
    // "01 02 03 04 05" and "06 07" give "01 02 03 04 05+06 07"; without back numbers the plus ends
    // the text. Draws with no front result are left out.
    gridModel_->Load(QStringLiteral("SELECT LotIssue, TRIM(Result) || '+' || TRIM(COALESCE(Result2, '')) AS Result, Bonus1 "
                                    "FROM FL_Issue WHERE LotIssue >= ? AND LotIssue <= ? AND Result IS NOT NULL "
                                    "AND TRIM(Result) <> '' ORDER BY LotIssue DESC"),
                     QVariantList{a, b}, &error);
    lblGridFooter->setText(QStringLiteral("合计    %1 条记录").arg(gridModel_->rowCount()));
}

// ---- openers ---------------------------------------------------------------------------------

namespace {
// The first report is built before the window opens, so it appears with an answer in place.
// Leaving it any other way than by accepting gives a null string.
QString RunForm(TfrmFltErrAssistant& form) {
    form.btnQueryClick();
    if (TModalSeam::Exec(&form) != QDialog::Accepted) return QString();
    return form.edtFltCon->text();
}
} // namespace

QString TfrmFltErrAssistant::ShowFilterErr(TFilter& filter, const QString& fltName, int helpContext) {
    // The window belongs to the desktop, as every statistics window.
    TfrmFltErrAssistant form(nullptr);
    // Zero or less keeps the help topic set by the constructor.
    if (helpContext > 0) form.HelpContext = helpContext;
    form.SetFilter(filter, fltName);
    return RunForm(form);
}

// The given factory comes first, then the program's; with neither, the answer is empty and no
// window opens.
QString TfrmFltErrAssistant::ShowTotalErr(TFilterFactoryBase* factory) {
    if (!factory) factory = FilterFactory();
    if (!factory) return QString();
    TfrmFltErrAssistant form(nullptr);
    form.HelpContext = help::ErrAssistant;
    form.SetTotal(*factory);
    return RunForm(form);
}

QString TfrmFltErrAssistant::ShowPluginErrAssistant(const QString& pluginName, const QString& settings, int helpContext) {
    TfrmFltErrAssistant form(nullptr);
    if (helpContext > 0) form.HelpContext = helpContext;
    form.SetPlugin(FilterFactory(), pluginName, settings);
    return RunForm(form);
}

// The handlers capture nothing, so no window has to stay alive for them; each call builds its own.
void TfrmFltErrAssistant::InstallServices() {
    TFltDialogHooks::SetErrAssistant(
        [](TFilter& filter, const QString& name, int help) { return ShowFilterErr(filter, name, help); });
    TDllFilter::SetCommHandler(DV_COMM_ERR_ASSISTANT, [](const QString& name, const QString& settings, int32_t help) {
        return ShowPluginErrAssistant(name, settings, help);
    });
}

} // namespace dv
