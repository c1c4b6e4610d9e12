/*
 * Connects the statistics window with a report object that works on the draw history.
 * PrepareReport copies the issue range, caption and back-number flag into the report and loads the
 * history; the view methods then ask the report for values and put them on the chart or into HTML
 * rows, which ShowReportPage writes to the work file. Except for the media comparison, the view
 * methods set no range themselves, so PrepareReport has to run before them. Minimum and maximum
 * flow back from the report after a view is made.
 */
#include "TfrmStat.h"

#include "unt_ExtIniFile.h"
#include "unt_LotIssue.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"
#include "unt_StatHtml.h"
#include "unt_StatPage.h"
#include "unt_TextFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QTextBrowser>

namespace dv {

// Takes over the report, or makes a plain one when given null, so report_ is set for the whole
// life of the window and the methods use it unchecked.
TfrmStat::TfrmStat(QWidget* parent, std::unique_ptr<TStatReport> report)
    : TfrmStatBase(parent), report_(report ? std::move(report) : std::make_unique<TStatReport>()) {
    setObjectName(QStringLiteral("frmStat"));
    setWindowTitle(QStringLiteral("数据统计图表"));
    chkIncBlue = new QCheckBox(QStringLiteral("包含蓝球"), pnlTop);
    chkIncBlue->setObjectName(QStringLiteral("chkIncBlue"));
    chkIncBlue->setChecked(true);
    TopExtra()->addWidget(chkIncBlue);
    AddStatAction("actCodeEigen", QStringLiteral("号码特征分析"), 2633);
    AddStatAction("actRedGwMap", QStringLiteral("红球尾数分布图"), 2701);
    AddStatAction("actBlueGwMap", QStringLiteral("蓝球尾数分布图"), 2702);

    IncludeBack = true;
    // The box's present state is the default, so a settings file without the key leaves it
    // checked.
    chkIncBlue->setChecked(
        TStatSettings::Ini().ReadBool(TStatSettings::Section(), QStringLiteral("IncBlue"), chkIncBlue->isChecked()));
    // The base constructor has loaded DefaultIssues by now but left the boxes empty; this call
    // gives them their first range.
    FillIssueRange();
}

TfrmStat::~TfrmStat() = default;

void TfrmStat::FormClose() {
    // Called by the base's done() on closing, before the placement is saved.
    TStatSettings::WriteBool(TStatSettings::Section(), QStringLiteral("IncBlue"), chkIncBlue->isChecked());
}

TRangeSQL TfrmStat::BuildIssueRangeSql() const {
    return TLotIssueOne::GetRangeSQL(cbxIssueMin->currentText(), cbxIssueMax->currentText());
}

// The fields are set before LoadHistory so that it meets the current range. IncludeBack is taken
// from the field and not from the check box, and the old summary text is dropped.
bool TfrmStat::PrepareReport() {
    report_->MinIssue = cbxIssueMin->currentText();
    report_->MaxIssue = cbxIssueMax->currentText();
    report_->IncludeBack = IncludeBack;
    report_->ItemCaption = ItemCaption;
    report_->SummaryText.clear();
    // The history of the report is read once, at its start.
    if (!report_->LoadHistory()) {
        TShareFunc::ShowErrorBox(report_->LastError());
        return false;
    }
    return true;
}

// The warning names ItemCaption, so the caption must be stored before this call.
bool TfrmStat::PrepareStatItem(int itemId, const QString& parameter) {
    if (report_->PrepareStatItem(itemId, parameter)) return true;
    TShareFunc::ShowWarningBox(QStringLiteral("统计项目“%1”的参数有误：\r\n%2").arg(ItemCaption, report_->LastError()));
    return false;
}

// Each bound is optional in the report; a missing one leaves the window's earlier value in place.
void TfrmStat::TakeMinMax() {
    if (report_->Minimum()) Minimum = *report_->Minimum();
    if (report_->Maximum()) Maximum = *report_->Maximum();
}

void TfrmStat::BuildNumberDistTable(bool front, QString& rows) { report_->BuildNumberDistTable(front, rows); }

void TfrmStat::BuildCommItemTable(bool withBack, QString& rows) { report_->BuildCommItemTable(withBack, rows); }

void TfrmStat::DrawTrendChart(int itemId) {
    Chart1->SetTitle(ItemCaption + QStringLiteral("\r\n "));
    // Item values are whole numbers scaled by 10000, so 25000 is drawn as 2.5. The points are
    // added without clearing series 0 here, which is left to the caller.
    for (const TItemValue& v : report_->ItemValues(itemId)) Chart1->AddPoint(0, v.Label, double(v.Value) / 10000.0);
    // Picked-number counts and back numbers that some items carry beside their value.
    for (const TChartPoint& p : report_->Series2()) Chart1->AddPoint(2, p.Label, p.Value);
    TakeMinMax();
}

void TfrmStat::DrawHistogram(int itemId) {
    Chart1->SetTitle(ItemCaption + QStringLiteral("\r\n "));
    // Drops the extra points a trend chart may have put on series 2. Bar counts are drawn as they
    // are, without the division by 10000.
    Chart1->ClearSeries(2);
    for (const THistogramBar& b : report_->BuildHistogram(itemId)) Chart1->AddPoint(TStatChartView::kBarSeries, b.Label, b.Count);
    TakeMinMax();
}

void TfrmStat::BuildItemValueTable(int itemId, QString& rows) {
    report_->BuildItemValueTable(itemId, rows);
    TakeMinMax();
}

void TfrmStat::DrawMediaCompareChart(const QString& mediaA, const QString& mediaB) {
    Chart1->SetTitle(ItemCaption + QStringLiteral("\r\n "));
    // Sets the range itself, so this chart doesn't take it from PrepareReport.
    report_->MinIssue = cbxIssueMin->currentText();
    report_->MaxIssue = cbxIssueMax->currentText();
    TStatReport::TMediaCompare cmp;
    if (!report_->MediaComparePoints(mediaA, mediaB, cmp)) {
        TShareFunc::ShowErrorBox(report_->LastError());
        return;
    }
    for (const TChartPoint& p : cmp.Points) Chart1->AddPoint(0, p.Label, p.Value);
    // Brought to the same scale as the other items' bounds: a lowest difference of -3 becomes
    // -30000. Widening before the multiplication keeps large values from overflowing an int.
    Minimum = int64_t(cmp.Min) * 10000;
    Maximum = int64_t(cmp.Max) * 10000;
}

bool TfrmStat::ShowReportPage(const QString& rows) {
    QString error;
    if (!TStatPage::BuildStatPage(TemplatePath, ItemCaption, TStatPage::WorkFile(), rows, &error)) {
        TShareFunc::ShowErrorBox(error);
        return false;
    }
    if (!Exporting) TStatPage::ShowPage(webStat, TStatPage::WorkFile());
    return true;
}

bool TfrmStat::MakeExportFolder(QString& folder) {
    // The closing slash lets callers append names directly. An existing folder counts as success
    // for mkpath.
    folder = TShareFunc::AppFilePath(QStringLiteral("Soft\\www")) + QStringLiteral("/");
    if (QDir().mkpath(folder + QStringLiteral("pic"))) return true;
    TShareFunc::ShowErrorBox(QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(folder + QStringLiteral("pic")));
    return false;
}

bool TfrmStat::ExportReportPage(const QString& page, QString& error) {
    // Copies the work file byte for byte, which keeps its encoding. The page wanted must therefore
    // be the last one ShowReportPage wrote.
    return TTextFile::WriteBytes(page, TTextFile::ReadBytes(TStatPage::WorkFile()), &error);
}

bool TfrmStat::ExportChartPage(const QString& folder, const QString& pic, const QString& page, QString& error) {
    // Delivers pending layout and resize events first, so the picture is taken from a chart that
    // has caught up with them.
    QApplication::sendPostedEvents();
    if (!Chart1->Picture().save(folder + pic, "PNG")) {
        error = QStringLiteral("无法保存图片“%1”").arg(QDir::toNativeSeparators(folder + pic));
        return false;
    }
    // The image is named relative to folder, so the page finds it only when it is saved in that
    // folder too.
    return TStatPage::BuildStatPage(TemplatePath, ItemCaption, page,
                                    QStringLiteral("<tr><td align=center><img src=\"") + pic
                                        + QStringLiteral("\"></td></tr>"),
                                    &error);
}

} // namespace dv
