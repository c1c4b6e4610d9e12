/*
 * Shows one statistic of the past draws at a time, chosen from a bar of item groups, and can write
 * the whole list of items out as numbered web pages. RunItem hands the chosen item to
 * actStatExecute, and BuildStatReport makes the report: ids below 100000 become table pages, the
 * others charts or value tables. ItemID, ItemCaption and ItemParam together name the current item;
 * BuildStatReport saves them in the settings and FormShow reads them back. The export takes the
 * same path with Exporting set, reads reportOk_ after each item and then returns to the user's
 * item.
 */
#include "TfrmHisStat.h"

#include "TfrmProgress.h"
#include "unt_ExtIniFile.h"
#include "unt_HelpContext.h"
#include "unt_FltDialogHooks.h"
#include "unt_HisStatReport.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"
#include "unt_StatPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// The settings section of the last item, written by BuildStatReport and read by FormShow.
const QString kSys = QStringLiteral("SYSTEM");

// Bound to a scope so that every early return of BuildStatReport gives the cursor back. Qt keeps
// override cursors on a stack, so a copy would take off one more than was put on; copying is
// therefore barred.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// With an empty action name the item runs by its own id, caption and hint; with a name, RunItem
// looks for the action first.
THisStatItem It(const char* caption, int id, const char* hint = "", const char* action = "") {
    return {QString::fromUtf8(caption), id, QString::fromUtf8(hint), QString::fromLatin1(action)};
}

// The order matters beyond the display: list entries refer to groups and items by position, and
// the export numbers its pages in this order, hidden groups included.
std::vector<THisStatGroup> MakeGroups() {
    std::vector<THisStatGroup> g;
    g.push_back({QStringLiteral("grpCommon"), QStringLiteral("常规数据分析"), true,
                 {It("前区号码分布图", 2001), It("后区号码分布图", 2000), It("Vantiro号码分布图", 2002),
                  It("Vantiro号码分布图2", 2003), It("Vantiro号码分布图3", 2004), It("前区常规统计", 2101),
                  It("前后区常规统计", 2102), It("前区号码个数统计", 2005, "", "actCommCodeCount"),
                  It("后区号码个数统计", 2011), It("连号个数统计", 2007, "", "actCommCodeSeq"),
                  It("前区号码和值统计", 2006, "", "actCommCodeSum"), It("后区号码和值统计", 2012),
                  It("其他常规项目统计", 2008, "", "actCommOther")}});
    g.push_back({QStringLiteral("grpAdvanced"), QStringLiteral("高级数据分析"), true,
                 {It("历史遗漏与遗传表", 2636), It("前区号码遗漏值", 2634), It("后区号码遗漏值", 2635),
                  It("号码特征分析", 2633, "", "actCodeEigen"), It("前区生克关系表", 2640), It("后区生克关系表", 2642),
                  It("前区同出号码统计表", 2641), It("后区同出号码统计表", 2643), It("前区号码行列图", 2651),
                  It("前区号码江恩螺旋图", 2653), It("前后区号码江恩螺旋图", 2654),
                  It("前区尾数分布图", 2701, "", "actRedGwMap"), It("后区尾数分布图", 2702, "", "actBlueGwMap"),
                  It("江恩螺旋热线码命中走势图", 104672), It("前区号码间隔统计表", 2801), It("前区号码跟随统计", 2009)}});
    THisStatGroup trend{QStringLiteral("grpFrontTrend"), QStringLiteral("前区走势图分析"), true, {It("前区号码走势图", 103000)}};
    const char* indicators[] = {"奇号个数", "大号个数",   "质号个数",     "号码和值",     "尾数和值",
                                "邻号间距和", "尾号位积和", "连号个数",     "连号组数",     "AC值",
                                "极号间距", "号码散度",   "最大邻号间距", "最小邻号间距", "尾数组数"};
    // These items share the id 100501, so only the hint tells them apart. It travels as ItemParam
    // into PrepareStatItem: "奇号个数" makes the caption "奇号个数走势图" and is itself the parameter. Code
    // that looks an item up must therefore compare the hint as well as the id.
    for (const char* ind : indicators)
        trend.Items.push_back({QString::fromUtf8(ind) + QStringLiteral("走势图"), 100501, QString::fromUtf8(ind), {}});
    trend.Items.push_back(It("红球最小号码走势图", 103001));
    trend.Items.push_back(It("红球最大号码走势图", 103002));
    g.push_back(trend);
    THisStatGroup mods{QStringLiteral("grpFrontMod"), QStringLiteral("前区余数分析"), true, {}};
    // The divisor is carried in the id: 7 gives 4007, and BuildTableRows takes the 4000 off again.
    // A wider range here needs the same change there, where 4003 to 4012 are accepted.
    for (int d = 3; d <= 12; ++d) mods.Items.push_back({QStringLiteral("除%1余数表").arg(d), 4000 + d, {}, {}});
    g.push_back(mods);
    // Reached only by the web export.
    g.push_back({QStringLiteral("grpBackTrend"), QStringLiteral("后区走势分析"), false,
                 {It("后区号码走势图", 102101, "", "actBlueCodeTrend"), It("后区尾数走势图", 102106, "", "actBlueGwTrend"),
                  It("后区大小走势图", 102103, "", "actBlueBigTrend"), It("后区奇偶走势图", 102102, "", "actBlueOddTrend"),
                  It("后区质合走势图", 102104, "", "actBluePrimeTrend"), It("后区振幅走势图", 102105, "", "actBlueSwingTrend"),
                  It("后区除3余数走势图", 102107, "", "actBlueMod3Trend"),
                  It("后区除7余数走势图", 102108, "", "actBlueMod7Trend"),
                  It("后区四分区走势图", 102109, "", "actBlueZoneTrend")}});
    return g;
}

} // namespace

// Built at the first call and not changed afterwards, so the indexes kept in the list entries stay
// valid as long as the program runs.
const std::vector<THisStatGroup>& TfrmHisStat::Groups() {
    static const std::vector<THisStatGroup> groups = MakeGroups();
    return groups;
}

TfrmHisStat::TfrmHisStat(QWidget* parent) : TfrmStat(parent, std::make_unique<THisStatReport>()) {
    setObjectName(QStringLiteral("frmHisStat"));
    setWindowTitle(QStringLiteral("历史数据统计"));
    Label9->setText(QStringLiteral("历史数据统计"));
    // The back numbers always take part here.
    chkIncBlue->hide();
    IncludeBack = true;
    HelpContext = help::HisStat;
    btnCreateAll = new QPushButton(QStringLiteral("生成网页"), pnlTop);
    btnCreateAll->setObjectName(QStringLiteral("btnCreateAll"));
    btnCreateAll->setToolTip(QStringLiteral("把全部统计项目生成网页，保存在程序文件夹的 soft/www 下"));
    btnStatConfig = new QPushButton(QStringLiteral("参数设置"), pnlTop);
    btnStatConfig->setObjectName(QStringLiteral("btnStatConfig"));
    btnStatConfig->setToolTip(QStringLiteral("参数设置"));
    for (QPushButton* b : {btnCreateAll, btnStatConfig}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and the Enter key could
        // then press one of these.
        b->setAutoDefault(false);
        TopExtra()->addWidget(b);
    }
    connect(btnCreateAll, &QPushButton::clicked, this, [this] { btnCreateAllClick(); });
    connect(btnStatConfig, &QPushButton::clicked, this, [this] { btnConfigClick(); });

    // The back trends' actions (their group is hidden).
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } backActions[] = {
        {"actBlueCodeTrend", "蓝球号码走势图", 102101},     {"actBlueOddTrend", "蓝球奇偶走势图", 102102},
        {"actBlueBigTrend", "蓝球大小走势图", 102103},      {"actBluePrimeTrend", "蓝球质合走势图", 102104},
        {"actBlueSwingTrend", "蓝球振幅走势图", 102105},    {"actBlueGwTrend", "蓝球尾数走势图", 102106},
        {"actBlueMod3Trend", "蓝球除3余数走势图", 102107},  {"actBlueMod7Trend", "蓝球除7余数走势图", 102108},
        {"actBlueZoneTrend", "蓝球四分区走势图", 102109},
    };
    // The names must match those in MakeGroups, because RunItem finds the action by name. Each tag
    // is also the id of the matching group item.
    for (const auto& a : backActions) AddStatAction(a.name, QString::fromUtf8(a.caption), a.tag);
    BuildGroupBar();
}

TfrmHisStat::~TfrmHisStat() = default;

// The cast is not checked at run time. It holds because the constructor hands the base a
// THisStatReport, so the two must be changed together.
THisStatReport& TfrmHisStat::HisReport() { return static_cast<THisStatReport&>(Report()); }

void TfrmHisStat::BuildGroupBar() {
    grpbLeft = new QToolBox(pnlItem);
    grpbLeft->setObjectName(QStringLiteral("grpbLeft"));
    grpbLeft->setMinimumWidth(190);
    ItemLayout()->addWidget(grpbLeft);
    const auto& groups = Groups();
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const THisStatGroup& g = groups[gi];
        // A hidden group gets no list, but gi still counts it, so the stored index fits Groups()
        // and not the pages of the tool box.
        if (!g.Visible) continue;
        auto* list = new QListWidget(grpbLeft);
        list->setObjectName(g.Name);
        list->setFrameShape(QFrame::NoFrame);
        list->setUniformItemSizes(true);
        for (size_t ii = 0; ii < g.Items.size(); ++ii) {
            auto* entry = new QListWidgetItem(g.Items[ii].Caption, list);
            // The entry keeps positions in Groups(): "连号个数统计" is group 0, item 9. The click
            // handlers and FindListItem read them back in this order, group first.
            entry->setData(Qt::UserRole, int(gi));
            entry->setData(Qt::UserRole + 1, int(ii));
            if (!g.Items[ii].Hint.isEmpty()) entry->setToolTip(g.Items[ii].Hint);
        }
        // A click runs the item, as in a group bar; the keys move without running it.
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* e) {
            const auto& gs = Groups();
            RunItem(gs[size_t(e->data(Qt::UserRole).toInt())].Items[size_t(e->data(Qt::UserRole + 1).toInt())]);
        });
        // This lets the Enter key run the entry that has the focus. What else counts as activation
        // depends on the platform's style.
        connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* e) {
            const auto& gs = Groups();
            RunItem(gs[size_t(e->data(Qt::UserRole).toInt())].Items[size_t(e->data(Qt::UserRole + 1).toInt())]);
        });
        grpbLeft->addItem(list, g.Caption);
    }
    grpbLeft->setCurrentIndex(0);  // "常规数据分析" open at start
}

// A registered action wins, and its own data then counts instead of the id and caption of the
// table. A name without an action falls through to the item's own fields. FindListItem and
// ExportAllPages work out the id by the same rule and must stay in step with this.
void TfrmHisStat::RunItem(const THisStatItem& item) {
    if (!item.Action.isEmpty()) {
        if (QAction* a = Action(item.Action)) {
            actStatExecute(a);
            return;
        }
    }
    actStatExecute(item.Id, item.Caption, item.Hint);
}

// Actions are asked first, then the groups, where the first item with the id wins. If no action
// bears the shared id 100501, that is "奇号个数走势图". An unknown id leaves the current item as it was.
void TfrmHisStat::SetStatItem(int itemId) {
    if (QAction* a = StatAction(itemId)) {
        ItemID = itemId;
        ItemCaption = a->text();
        ItemParam = a->property("Hint").toString();
        return;
    }
    // An item of the group bar too, so that the filter dialogs can open any of them.
    for (const THisStatGroup& g : Groups())
        for (const THisStatItem& it : g.Items)
            if (it.Id == itemId) {
                ItemID = itemId;
                ItemCaption = it.Caption;
                ItemParam = it.Hint;
                return;
            }
}

// Searches the lists on screen, so an item of a hidden group gives null. The hint must match too,
// since the id alone does not tell the indicator trends apart.
QListWidgetItem* TfrmHisStat::FindListItem(int itemId, const QString& parameter) const {
    for (QListWidget* list : grpbLeft->findChildren<QListWidget*>()) {
        for (int r = 0; r < list->count(); ++r) {
            QListWidgetItem* e = list->item(r);
            const THisStatItem& it =
                Groups()[size_t(e->data(Qt::UserRole).toInt())].Items[size_t(e->data(Qt::UserRole + 1).toInt())];
            int tag = it.Id;
            // Compares the id the item really runs under, which is the action's where there is
            // one.
            if (!it.Action.isEmpty())
                if (QAction* a = Action(it.Action)) tag = a->data().toInt();
            if (tag == itemId && it.Hint == parameter) return e;
        }
    }
    return nullptr;
}

// Each list keeps a selection of its own, so the others have to be cleared or several items would
// look chosen. Without a matching entry the comparison is with null, and so every list is cleared.
void TfrmHisStat::MarkCurrentItem() {
    QListWidgetItem* e = FindListItem(ItemID, ItemParam);
    for (QListWidget* list : grpbLeft->findChildren<QListWidget*>())
        if (list != (e ? e->listWidget() : nullptr)) list->clearSelection();
    if (!e) return;
    grpbLeft->setCurrentWidget(e->listWidget());
    // Setting the current entry from code sends no click, so the report does not run a second
    // time.
    e->listWidget()->setCurrentItem(e);
}

void TfrmHisStat::FormShow() {
    TfrmStat::FormShow();
    TExtIniFile& ini = TStatSettings::Ini();
    // Until a report has been saved, the window starts with item 2001.
    const int id = ini.ReadInteger(kSys, QStringLiteral("HisStatLastItemID"), 2001);
    const QString caption = ini.ReadString(kSys, QStringLiteral("HisStatLastCaption"), QStringLiteral("红球号码分布图"));
    const QString param = ini.ReadString(kSys, QStringLiteral("HisStatLastParam"), QString());
    // Opened on an item, the report is there already.
    const bool same = builtBeforeShow_ && id == ItemID && caption == ItemCaption && param == ItemParam;
    ItemID = id;
    ItemCaption = caption;
    ItemParam = param;
    MarkCurrentItem();
    // A report built before the window was shown has saved its item, so the three values read back
    // match and it is not built twice. If that report failed, builtBeforeShow_ was not set by it
    // and the item is built now.
    if (!same) BuildStatReport(ItemID);
}

// Builders that can fail answer false and leave the reason in LastError, which is shown here; for
// the rest ok stays true. An id that no case knows also answers true and leaves rows as the caller
// passed it.
bool TfrmHisStat::BuildTableRows(int id, QString& rows) {
    THisStatReport& r = HisReport();
    bool ok = true;
    switch (id) {
    case 2000: BuildNumberDistTable(false, rows); break;
    case 2001: BuildNumberDistTable(true, rows); break;
    case 2002: r.BuildLayoutMap(rows); break;
    case 2003: ok = r.BuildMissMap(rows); break;
    case 2004: ok = r.BuildBallMissMap(rows); break;
    case 2005: r.BuildCodeCountTable(rows); break;
    case 2006: r.BuildCodeSumTable(rows); break;
    case 2007: r.BuildConsecTable(rows); break;
    case 2008: r.BuildSpanTable(rows); break;
    case 2009: r.BuildFollowTable(rows); break;
    case 2011: r.BuildBackCountTable(rows); break;
    case 2012: r.BuildBackSumTable(rows); break;
    case 2101: BuildCommItemTable(false, rows); break;
    case 2102: BuildCommItemTable(true, rows); break;
    case 2633: r.BuildFeatureTable(rows); break;
    case 2634: ok = r.BuildMissTable(false, rows); break;
    case 2635: ok = r.BuildMissTable(true, rows); break;
    case 2636: ok = r.BuildMissSumTable(rows); break;
    case 2640: r.BuildFrontPairMatrix(false, rows); break;
    case 2641: r.BuildFrontTogetherTable(false, rows); break;
    case 2642: r.BuildBackPairMatrix(rows); break;
    case 2643: r.BuildBackTogetherTable(rows); break;
    case 2651: r.BuildRowColMap(false, rows); break;
    case 2653: r.BuildSpiralMap(false, rows); break;
    case 2654: r.BuildSpiralMap(true, rows); break;
    case 2701: r.BuildDigitTable(true, rows); break;
    case 2702: r.BuildDigitTable(false, rows); break;
    case 2801: r.BuildGapTable(rows); break;
    default:
        // Ids 4003 to 4012 hold the divisor: 4012 asks for the remainders by 12.
        if (id >= 4003 && id <= 4012) r.BuildRemainderTable(id - 4000, false, rows);
        break;
    }
    if (!ok) TShareFunc::ShowErrorBox(r.LastError());
    return ok;
}

// reportOk_ is cleared first and set only at the end, so each early return leaves it false.
// ExportAllPages relies on this to notice an item that failed.
void TfrmHisStat::BuildStatReport(int id) {
    reportOk_ = false;
    SummaryText.clear();
    // The two ends start the wrong way round, minimum above maximum, which marks a range that
    // holds no value yet.
    Minimum = 99999;
    Maximum = -99999;
    TWaitCursor wait;
    {
        TExtIniFile& ini = TStatSettings::Ini();
        try {
            // The three values describe one item and are read back as one, so they are committed
            // together.
            TExtIniFile::TBatch batch(ini);
            ini.WriteInteger(kSys, QStringLiteral("HisStatLastItemID"), id);
            ini.WriteString(kSys, QStringLiteral("HisStatLastCaption"), ItemCaption);
            ini.WriteString(kSys, QStringLiteral("HisStatLastParam"), ItemParam);
            batch.Commit();
        } catch (const EFileError&) {
            // Only the item shown at the next visit is lost.
        }
    }
    if (!PrepareReport()) return;
    TStatReport& r = Report();
    r.ResetMinMax();
    // Long pages a page at a time (the whole page for the web export).
    r.PageSize = Exporting ? 0 : TStatReport::QuickPageSize(id);
    r.PageIndex = 0;
    if (r.PageSize > 0) {
        const int pages = r.PageCount();
        // The first report of an item shows the page of the newest draws.
        const bool ascending = r.MinIssue < r.MaxIssue;
        // A negative PageIndex means that no page was chosen yet. With 5 pages, 7 is cut to 4,
        // which is needed when a shorter range has fewer pages than before; -1 gives 4 when the
        // issues run upwards and 0 when they run downwards.
        r.PageIndex = PageIndex >= 0 ? std::min(PageIndex, pages - 1) : (ascending ? pages - 1 : 0);
    }
    // A report that is not paged counts as one page and gets no note.
    auto showPaging = [&](bool paged) {
        SetInfoNote(paged ? r.PageNote() : QString());
        SetPageButtons(paged ? r.PageCount() : 1, r.PageIndex);
    };

    if (id < 100000) {
        QString rows;
        if (!BuildTableRows(id, rows)) return;
        if (!ShowReportPage(rows)) return;
        ShowPageView();
        // The size is asked for again because r.PageSize is 0 for every item during the export and
        // would not tell a matrix from a paged table.
        const bool matrix = TStatReport::QuickPageSize(id) == 0;
        showPaging(!matrix);
    } else {
        // The base class's drawing methods take the id without the 100000: 100501 becomes 501 and
        // 102103 becomes 2103.
        const int a = id - 100000;
        if (!PrepareStatItem(a, ItemParam)) return;
        ClearChartSeries();
        ShowChartView(true);
        // Tested before the view buttons, so this item is drawn as a chart whichever view is
        // chosen.
        if (id == 103000) {
            DrawFrontTrend();
        } else if (btnChartZST->isChecked()) {
            DrawTrendChart(a);
        } else if (btnChartZFT->isChecked()) {
            DrawHistogram(a);
        } else {
            QString rows;
            BuildItemValueTable(a, rows);
            if (!ShowReportPage(rows)) return;
            ShowPageView();
            pnlChartTool->show();  // the view buttons stay, to go back to a chart
            showPaging(true);
        }
        // The value table has switched to the page view by now, so this is for the branches that
        // drew a chart.
        if (ChartShown()) {
            Chart1->Refresh();
            showPaging(false);
        }
    }
    reportOk_ = true;
    // FormShow reads this to know that the report on hand was made while the window was still
    // hidden.
    if (!isVisible()) builtBeforeShow_ = true;
}

// Draws the five front numbers of each draw as five series, numbered 3 to 7. The view buttons are
// hidden because BuildStatReport offers this item no other view.
void TfrmHisStat::DrawFrontTrend() {
    pnlChartTool->hide();
    Chart1->SetTitle(ItemCaption + QStringLiteral("\r\n "));
    const THistoryArray& h = Report().History;
    for (int i : Report().RangeRows()) {
        const THistoryDraw& d = h[i];
        // Drops the first two characters of the issue to shorten the label: 2024001 becomes 24001.
        const QString label = d.Issue.mid(2);
        for (int p = 0; p < 5; ++p) Chart1->AddPoint(3 + p, label, d.Codes[size_t(p)]);
    }
}

QString TfrmHisStat::ExportDoneText(int count, const QString& folder) {
    return QStringLiteral("恭喜，开奖数据统计网页生成成功！\r\n\r\n网页数量：") + QString::number(count) + QStringLiteral("\r\n")
        + QStringLiteral("保存路径：") + QDir::toNativeSeparators(folder);
}

// Returns the number of pages written, also after a cancel or a failure; exportCancelled_ and
// exportFailed_ tell how it ended. The folder is an output, filled by MakeExportFolder.
int TfrmHisStat::ExportAllPages(QString& folder) {
    exportCancelled_ = false;
    exportFailed_ = false;
    if (!MakeExportFolder(folder)) {
        exportFailed_ = true;
        return 0;
    }
    // The ball pictures of the map pages, beside the pages: the program's own, else drawn.
    const QString balls = TStatPage::WorkFolder() + QStringLiteral("/ball");
    if (QFileInfo(balls).isDir()) {
        QDirIterator it(balls, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            // What follows the ball folder's own path keeps its leading slash, so subfolders are
            // preserved: "/a/1.png" goes to "ball/a/1.png" in the export. The folder text must end
            // with a separator, here and for the page names below.
            const QString dst = folder + QStringLiteral("ball") + src.mid(balls.size());
            QDir().mkpath(QFileInfo(dst).absolutePath());
            // QFile::copy does not overwrite, so a picture left by an earlier export has to go
            // first.
            QFile::remove(dst);
            QFile::copy(src, dst);
        }
    }
    TStatPage::EnsureBallPictures(QDir::cleanPath(folder));

    // Running the items replaces these three fields, so the user's own item is kept in copies.
    const int userId = ItemID;
    const QString userCaption = ItemCaption, userParam = ItemParam;
    int total = 0;
    for (const THisStatGroup& g : Groups()) total += int(g.Items.size());
    TfrmProgress* progress = TfrmProgress::Instance();
    progress->SetInfo(QStringLiteral("正在生成统计网页……"));
    progress->SetMax(total);
    progress->SetPosition(0, false);
    int number = 0;
    bool failed = false;
    // While this is set, BuildStatReport uses page size 0 and so puts the whole report on one
    // page. The loops below leave by break and not by return, so that the flag is always taken
    // back after them.
    Exporting = true;
    for (const THisStatGroup& g : Groups()) {
        for (const THisStatItem& item : g.Items) {
            // Asked before each item, so a cancel takes effect between two pages. The break leaves
            // only the inner loop; the test after it ends the outer one.
            if (progress->Cancelled()) {
                exportCancelled_ = true;
                break;
            }
            RunItem(item);
            // Raised before the page is named, so the first file is VTR1.htm, and taken back if
            // the item fails, so the result counts finished pages only.
            ++number;
            int id = item.Id;
            if (!item.Action.isEmpty())
                if (QAction* a = Action(item.Action)) id = a->data().toInt();
            if (!reportOk_) {
                --number;
                failed = true;
                break;
            }
            // One number names both files of a chart item: the third has VTR3.htm and
            // pic/VTR3.png.
            const QString page = folder + QStringLiteral("VTR%1.htm").arg(number);
            QString error;
            bool ok = true;
            // What the item shows as a page (a table, or a chart item in the table view).
            if (id <= 99999 || !ChartShown())
                ok = ExportReportPage(page, error);
            else
                ok = ExportChartPage(folder, QStringLiteral("pic/VTR%1.png").arg(number), page, error);
            if (!ok) {
                TShareFunc::ShowErrorBox(QStringLiteral("统计网页生成失败：") + error);
                --number;
                failed = true;
                break;
            }
            progress->SetPosition(number, false);
        }
        if (failed || exportCancelled_) break;
    }
    // Must come before the user's item is run again below, or that report would be built unpaged.
    Exporting = false;
    progress->close();
    // Back to the item the user was on.
    if (userId >= 0) actStatExecute(userId, userCaption, userParam);
    MarkCurrentItem();
    exportFailed_ = failed;
    return number;
}

void TfrmHisStat::btnCreateAllClick() {
    QString folder;
    const int n = ExportAllPages(folder);
    // Tested before the cancel and success messages, so that a failed export does not bring up a
    // second box.
    if (exportFailed_) return;  // the failure was shown
    if (exportCancelled_) {
        TShareFunc::ShowInfoBox(QStringLiteral("统计网页生成已取消，已生成网页数量：%1").arg(n));
        return;
    }
    if (n > 1) TShareFunc::ShowInfoBox(ExportDoneText(n, folder));
}

// The window lives on the stack and is gone once the modal run ends; the caller gets the dialog's
// result code.
int TfrmHisStat::Show(QWidget*) {
    // The window belongs to the desktop, as every statistics window.
    TfrmHisStat form(nullptr);
    return TModalSeam::Exec(&form);
}

// Lets the filter dialogs open this window on an item by its id, without including its class.
void TfrmHisStat::InstallServices() {
    TFltDialogHooks::SetStatWindow([](int itemId) { TfrmStatBase::ShowStatItem<TfrmHisStat>(itemId); });
}

} // namespace dv
