/*
 * Runs one filter item as a statistics report in a modal window and hands the resulting value
 * range back as text. The entry functions check the item name, fill a TfrmFltAssistant through
 * SetFilterItem, start the query and only then open the dialog. BuildStatReport picks the table or
 * chart by item ID and puts its summary into edtFltCon, whose text, possibly edited, is what
 * ShowFltAssistant returns. InstallServices makes these entries reachable from the filter dialogs
 * and from plug-ins, and TChipAssistant uses the same window just for viewing.
 */
#include "TfrmFltAssistant.h"

#include "TfrmHitSort.h"
#include "dv_plugin.h"
#include "unt_DrawGridModel.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotFunc.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"
#include "unt_StatHtml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>

namespace dv {
namespace {
// Override cursors are stacked, so each set needs exactly one restore. Doing it in the destructor
// covers the early returns of BuildStatReport.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfrmFltAssistant::TfrmFltAssistant(QWidget* parent) : TfrmStat(parent) {
    setObjectName(QStringLiteral("frmFltAssistant"));
    setWindowTitle(QStringLiteral("过滤助手"));
    Label9->setText(QStringLiteral("历史数据统计"));
    HelpContext = help::FltAssistant;
    chkIncBlue->hide();
    lblInfo->hide();

    gridModel_ = new TDrawGridModel({{QStringLiteral("LotIssue"), QStringLiteral("期号"), {}, QStringLiteral("2024001")},
                                     {QStringLiteral("Result"), QStringLiteral("前区号码"), QColor(0x80, 0, 0),
                                      QStringLiteral("00 00 00 00 00")},
                                     {QStringLiteral("Result2"), QStringLiteral("后区号码"), QColor(0, 0, 0x80),
                                      QStringLiteral("00 00")}},
                                    this);
    grdIssue = TDrawGridModel::MakeGrid(gridModel_, pnlItem, QStringLiteral("grdIssue"));
    ItemLayout()->addWidget(grdIssue, 1);
    pnlMain->setSizes({300, 740});

    // The user may correct the answer before he takes it back.
    const TAnswerPanel answer = AddAnswerPanel(true);
    // These are members of the shared answer panel, kept here so that the report code and the
    // entry functions can reach them directly.
    edtFltSet = answer.Item;
    edtFltCon = answer.Answer;
    btnOneFltOk = answer.Ok;
    btnOneFltCancel = answer.Cancel;
}

TfrmFltAssistant::~TfrmFltAssistant() = default;

// Matches the exact item name. For other items the box stays hidden, and BuildStatReport then
// leaves IncludeBack as it is.
bool TfrmFltAssistant::UsesIncBlue(const QString& name) {
    return name == QStringLiteral("号码遗传过滤") || name == QStringLiteral("平均命中过滤")
           || name == QStringLiteral("历史媒体平均命中统计");
}

// Must run before the query, which works from ItemID and ItemParam. Name X with condition 3|5
// gives the caption "X(3|5)" and the parameter "3|5". The edit field takes this full form first;
// items 632 and 644 then change the caption alone, so the field still shows the condition.
void TfrmFltAssistant::SetFilterItem(const QString& name, const QString& condition) {
    ItemCaption = name + u'(' + condition + u')';
    edtFltSet->setText(ItemCaption);
    ItemID = TLotFunc::GetIndexID(name);
    ItemParam = condition;
    if (ItemID == 632) ItemCaption = name + QStringLiteral("(历史开奖-当前媒体)");
    else if (ItemID == 644) ItemCaption = name;
}

void TfrmFltAssistant::ShowIncBlueBox() {
    chkIncBlue->show();
    // "刷新" right beside the box.
    TopExtra()->addWidget(btnQuery);
}

void TfrmFltAssistant::BuildStatReport(int id) {
    // Cleared first so that each early return below leaves the report marked as not done.
    reportOk_ = false;
    SummaryText.clear();
    Minimum = 0;
    Maximum = 0;
    // Tests isHidden, not isVisible: the first query runs before the dialog is on screen, when
    // isVisible would be false even for a box that has been switched on.
    if (!chkIncBlue->isHidden()) IncludeBack = chkIncBlue->isChecked();
    TWaitCursor wait;
    if (!PrepareReport()) return;
    TStatReport& r = Report();
    r.ResetMinMax();
    r.PageSize = 0;
    if (!PrepareStatItem(id, ItemParam)) return;
    ClearChartSeries();
    QString rows;
    // ShowReportPage has already run as the argument when this is entered, so the view changes to
    // the page only if the page succeeded.
    auto page = [&](bool ok) {
        if (!ok) return false;
        ShowPageView();
        return true;
    };
    bool shown = true;
    bool fromReport = false;  // the summary comes from the table builder
    switch (id) {
    case 601:
        r.BuildCountPatternTable(r.IncludeBack, rows);
        shown = page(ShowReportPage(rows));
        fromReport = true;
        break;
    case 623: {
        ShowChartView(false);
        // The parameter splits at the first bar: "a|b|c" gives "a" and "b|c". Without a bar the
        // whole text is the first part and the second is empty.
        const qsizetype bar = ItemParam.indexOf(u'|');
        DrawMediaCompareChart(bar < 0 ? ItemParam : ItemParam.left(bar), bar < 0 ? QString() : ItemParam.mid(bar + 1));
        Chart1->Refresh();
        break;
    }
    case 633:
        r.BuildFeatureMatchTable(rows);
        shown = page(ShowReportPage(rows));
        fromReport = true;
        break;
    case 853:
    case 854:
        if (id == 853) r.BuildPairSumTable(ItemParam, rows);
        else r.BuildPairDiffTable(ItemParam, rows);
        shown = page(ShowReportPage(rows));
        fromReport = true;
        break;
    default:
        // Items without a case of their own follow the view buttons: trend chart, histogram, or
        // the value table when neither chart button is checked.
        if (btnChartZST->isChecked() || btnChartZFT->isChecked()) {
            ShowChartView(true);
            if (btnChartZST->isChecked()) DrawTrendChart(id);
            else DrawHistogram(id);
            Chart1->Refresh();
        } else {
            BuildItemValueTable(id, rows);
            shown = page(ShowReportPage(rows));
            pnlChartTool->show();  // the view buttons stay, to go back to a chart
        }
        break;
    }
    // Runs before the check of shown, so the draw list follows the chosen range even when the page
    // could not be shown.
    RefreshGrid();
    if (!shown) return;
    reportOk_ = true;
    // An empty range has no values: nothing is proposed, and the user is told why.
    if (r.RangeRows().empty()) {
        // Without this the answer of an earlier query would stay in the field and could be taken
        // back for a range that has no draws.
        edtFltCon->clear();
        TShareFunc::ShowInfoBox(QStringLiteral("所选期号范围内没有开奖数据，无法给出统计结果！"), this);
        return;
    }
    // Table builders with a case of their own supply finished text, item 623 uses the Minimum and
    // Maximum members, and the rest read the limits of the report. If the report has no limits,
    // SummaryText stays empty and so does the answer.
    if (fromReport) {
        SummaryText = r.SummaryText;
    } else if (id == 623) {
        SummaryText = stathtml::ScaledText(Minimum) + u'~' + stathtml::ScaledText(Maximum);
    } else if (r.Minimum() && r.Maximum()) {
        Minimum = *r.Minimum();
        Maximum = *r.Maximum();
        SummaryText = stathtml::ScaledText(Minimum) + u'~' + stathtml::ScaledText(Maximum);
    }
    edtFltCon->setText(SummaryText);
}

void TfrmFltAssistant::RefreshGrid() {
    const TRangeSQL q = BuildIssueRangeSql();
    QString error;
    gridModel_->Load(q.SQL, q.Params, &error);
}

// ---- entries ---------------------------------------------------------------------------------

QString TFltAssistant::ShowFltAssistant(const QString& fltName, const QString& condition, int helpContext) {
    // An unknown name has a negative index and is turned away here, before SetFilterItem would
    // store it as the ItemID.
    if (TLotFunc::GetIndexID(fltName) < 0) {
        TShareFunc::ShowWarningBox(UnknownItemText(fltName));
        return QString();
    }
    // The window belongs to the desktop, as every statistics window.
    TfrmFltAssistant form(nullptr);
    // Zero or a negative value keeps the help topic set by the constructor.
    if (helpContext > 0) form.HelpContext = helpContext;
    form.SetFilterItem(fltName, condition);
    if (TfrmFltAssistant::UsesIncBlue(fltName)) form.ShowIncBlueBox();
    // The query comes after the item and the box are set and before the dialog opens, so the user
    // sees a finished result at once.
    form.btnQueryClick();
    // Cancelling returns an empty string, as does an unknown item or an answer left empty, so
    // callers can't tell these apart by the text.
    if (TModalSeam::Exec(&form) != QDialog::Accepted) return QString();
    return form.edtFltCon->text();
}

// Two item names open windows of their own that give no answer, hence the empty string. They are
// compared before ShowFltAssistant, so its check of the name does not apply to them.
QString TFltAssistant::RunFltAssistant(const QString& item, const QString& condition, int helpContext) {
    if (item == QStringLiteral("媒体命中投注统计")) {
        TfrmHitSort::ShowHitSort(condition);
        return QString();
    }
    if (item == QStringLiteral("投注命中媒体统计")) {
        TfrmHitResult::ShowHitResult(condition);
        return QString();
    }
    return ShowFltAssistant(item, condition, helpContext);
}

// Filter dialogs and plug-ins get the same RunFltAssistant, so an item behaves alike from either
// side. The handlers capture nothing and depend on no window being open.
void TFltAssistant::InstallServices() {
    TFltDialogHooks::SetFltAssistant([](const QString& caption, const QString& aide, int help) {
        return RunFltAssistant(caption, aide, help);
    });
    TFltDialogHooks::SetHitSort([](const QString& compounds) { TfrmHitSort::ShowHitSort(compounds); });
    TFltDialogHooks::SetHitResult([](const QString& compounds) { TfrmHitResult::ShowHitResult(compounds); });
    TDllFilter::SetCommHandler(DV_COMM_FLT_ASSISTANT, [](const QString& item, const QString& condition, int32_t help) {
        return RunFltAssistant(item, condition, help);
    });
}

void TChipAssistant::ShowChipAssistant(const QString& name, const QString& parameter) {
    if (TLotFunc::GetIndexID(name) < 0) {
        TShareFunc::ShowWarningBox(TFltAssistant::UnknownItemText(name));
        return;
    }
    // With the OK button hidden and the result of Exec ignored, the summary is for reading only.
    // ShowIncBlueBox is not called here, so the query leaves IncludeBack unchanged.
    TfrmFltAssistant form(nullptr);
    form.btnOneFltOk->hide();
    form.setWindowTitle(QStringLiteral("投注助手"));
    form.Label9->setText(QStringLiteral("智能选号"));
    form.SetFilterItem(name, parameter);
    form.btnQueryClick();
    TModalSeam::Exec(&form);
}

} // namespace dv
