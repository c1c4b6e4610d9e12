#pragma once
// The statistics window that knows the draw history: the issue range read from the history, the
// "包含蓝球" box, and the three views of a single-valued item (trend chart, histogram, value
// table), plus the table builders and the comparison chart of two media. The windows derived
// from it decide which view or table an item id gets.
#include "TfrmStatBase.h"
#include "unt_StatReport.h"

#include <memory>

class QCheckBox;

namespace dv {

class TfrmStat : public TfrmStatBase {
    Q_OBJECT
public:
    // The report object is the window's (a plain report when none is given).
    explicit TfrmStat(QWidget* parent = nullptr, std::unique_ptr<TStatReport> report = {});
    ~TfrmStat() override;

    // --- operations, in slot order after those of the base ------------------------------
    virtual void BuildNumberDistTable(bool front, QString& rows);
    virtual void BuildCommItemTable(bool withBack, QString& rows);
    virtual void DrawTrendChart(int itemId);
    virtual void DrawHistogram(int itemId);
    virtual void BuildItemValueTable(int itemId, QString& rows);
    // Reads the parameter text; a refused parameter is shown as a warning and answers false.
    bool PrepareStatItem(int itemId, const QString& parameter) override;

    // The range query of the issue boxes (all columns of the drawn issues, the order as typed).
    TRangeSQL BuildIssueRangeSql() const;
    // Item 623: the hits of media A minus those of media B per issue, on series 0.
    void DrawMediaCompareChart(const QString& mediaA, const QString& mediaB);

    TStatReport& Report() { return *report_; }
    // The report's range, box and caption from the window, and the history read once for the
    // report. False (the message shown) when the history cannot be read.
    bool PrepareReport();
    // Writes content rows as the report page (the work file) and shows it; false with the
    // message shown when the page cannot be written.
    bool ShowReportPage(const QString& rows);
    // Reads the minimum and maximum of the last view into the window's fields.
    void TakeMinMax();

    bool IncludeBack = true;   // the draws' back numbers are part of the draw text
    QCheckBox* chkIncBlue = nullptr;

protected:
    void FormClose() override;
    // While the web export runs the pages are written but not laid out in the browser.
    bool Exporting = false;
    // The web export's folder "Soft\www" with its "pic" folder, made when missing; false (the
    // error shown) when it cannot be made.
    bool MakeExportFolder(QString& folder);
    // An exported page: the report page as it stands, or the chart saved as the picture pic
    // (relative to folder) on a page of its own. False with the reason when a file fails.
    static bool ExportReportPage(const QString& page, QString& error);
    bool ExportChartPage(const QString& folder, const QString& pic, const QString& page, QString& error);

private:
    std::unique_ptr<TStatReport> report_;
};

} // namespace dv
