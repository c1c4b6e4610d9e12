#pragma once
// The media statistics window ("媒体数据统计分析"): how the stored media recommendations hit the
// draws, per issue, per media over a range of issues with a trend chart, and summed up over all
// media with filters; the summary can be saved as a media filter template.
#include "TfrmBase.h"
#include "unt_MediaStat.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QTableView;

namespace dv {

class TStatChartView;

class TfrmMTStat : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmMTStat(QWidget* parent = nullptr);

    // Opens the window modally and frees it.
    static void ShowMediaStat(QWidget* parent = nullptr);
    // The window as a tool beside another (the media filter's assistant): one at a time, shown
    // without blocking its owner and brought to the front; it goes when closed or with its owner.
    static TfrmMTStat* ShowTool(QWidget* owner);

    // What showing the window does once: issue and media lists, open hit counts, page one.
    void FormShow();
    void ShowIssuePage();
    void ShowMediaPage();
    // "高级": every hit count computed again, then the page shown again.
    void btnAdvanceClick();
    // "统计汇总" of the one-media page; False when it reported an error.
    bool btnMediaSumClick();
    // "统计汇总" of the all-media page; False when a number field was refused or the query failed.
    bool btnAllSumClick();
    // "保存为模板"; True when a template was written.
    bool btnSaveModalClick();
    // The template file ("data/KQMTSet.mtm" of the program folder).
    static QString TemplateFile();

    const std::vector<TMediaSummary>& AllRows() const { return FAllRows; }

    QStatusBar* stbInfo = nullptr;
    QTabWidget* pgcStat = nullptr;
    // one issue
    QComboBox* cbxIssue = nullptr;
    QComboBox* cbxIssueSort = nullptr;
    QCheckBox* chkIssueDesc = nullptr;
    QLabel* lblDraw = nullptr;
    QTableView* grdIssue = nullptr;
    QStandardItemModel* mdlIssue = nullptr;
    // one media
    QComboBox* cbxMedia = nullptr;
    QComboBox* cbxMediaFrom = nullptr;
    QComboBox* cbxMediaTo = nullptr;
    QComboBox* cbxMediaSort = nullptr;
    QCheckBox* chkMediaDesc = nullptr;
    QPushButton* btnAdvance = nullptr;
    QTableView* grdMedia = nullptr;
    QStandardItemModel* mdlMedia = nullptr;
    TStatChartView* chtMedia = nullptr;
    QLabel* lblHitRange = nullptr;
    QLabel* lblBonusRange = nullptr;
    QPushButton* btnMediaSum = nullptr;
    // all media
    QComboBox* cbxAllSort = nullptr;
    QCheckBox* chkAllDesc = nullptr;
    QCheckBox* chkIssueRange = nullptr;
    QComboBox* cbxAllFrom = nullptr;
    QComboBox* cbxAllTo = nullptr;
    QCheckBox* chkBonusRange = nullptr;
    QLineEdit* edtBonusMin = nullptr;
    QLineEdit* edtBonusMax = nullptr;
    QCheckBox* chkTimesRange = nullptr;
    QLineEdit* edtTimesMin = nullptr;
    QLineEdit* edtTimesMax = nullptr;
    QCheckBox* chkCountRange = nullptr;
    QLineEdit* edtCountMin = nullptr;
    QLineEdit* edtCountMax = nullptr;
    QPushButton* btnAllSum = nullptr;
    QPushButton* btnSaveModal = nullptr;
    QTableView* grdAll = nullptr;
    QStandardItemModel* mdlAll = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The status line of each page, shown when its page is.
    void ShowStatus(int page, const QString& text);
    QString FStatus[4];
    bool FShown = false;
    std::vector<TMediaSummary> FAllRows;
    // The media page's rows as the grid shows them: MatchNum and Bonus2 per row.
    struct TMediaRow {
        QString Issue;
        int MatchNum = 0;
        int64_t Bonus2 = 0;
    };
    std::vector<TMediaRow> FMediaRows;
};

} // namespace dv
