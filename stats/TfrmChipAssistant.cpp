/*
 * Fills a modeless statistics window from two static tables: Groups supplies the clickable item
 * lists and ActionItems the sequence of the web export. Clicks and export both go through
 * actStatExecute with a numeric tag, and BuildStatReport turns a tag into either an HTML page or a
 * chart, each carrying the same no-data note. The team pairs are read when the window is shown,
 * and the chosen pair changes only the captions of the first three groups. Positions in Groups
 * therefore matter: the export table and the caption code address groups by index.
 */
#include "TfrmChipAssistant.h"

#include "TfrmProgress.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// Pairs caption i with tag i, so the tags must come in the order of the captions. A list of more
// than eight tags does not compile, but a shorter one does and leaves the remaining items with tag
// 0.
std::vector<TfrmChipAssistant::TItem> LeagueItems(const int (&tags)[8]) {
    const char* captions[] = {"球队进球统计", "球队失球统计", "比分统计",     "310统计",
                              "进球总数统计", "净胜球统计",   "主场比分统计", "客场比分统计"};
    std::vector<TfrmChipAssistant::TItem> items;
    for (int i = 0; i < 8; ++i) items.push_back({QString::fromUtf8(captions[i]), tags[i]});
    return items;
}

} // namespace

// Built once, on the first call, and shared by every window afterwards. Groups 0 to 2 must stay
// the pair, host and visitor groups, because SetTeamCaptions rewrites the captions at those
// positions, and ActionItems takes entries from groups 0, 1 and 3 by index.
const std::vector<TfrmChipAssistant::TGroup>& TfrmChipAssistant::Groups() {
    static const std::vector<TGroup> groups = [] {
        std::vector<TGroup> g;
        g.push_back({QStringLiteral("grpVs"), QStringLiteral("主队 VS 客队"),
                     {{QStringLiteral("主客队历史交手记录"), 1},
                      {QStringLiteral("主队主场历史交手记录"), 2},
                      {QStringLiteral("主队客场历史交手记录"), 3}}});
        g.push_back({QStringLiteral("grpHost"), QStringLiteral("主队 - 主队"),
                     {{QStringLiteral("主队主场战绩"), 11},
                      {QStringLiteral("主队主场比分统计"), 51},
                      {QStringLiteral("主队主场进球走势"), 100021},
                      {QStringLiteral("主队主场失球走势"), 100031},
                      {QStringLiteral("主队主场310走势"), 100011},
                      {QStringLiteral("主队主场净胜球走势"), 100041}}});
        g.push_back({QStringLiteral("grpVisit"), QStringLiteral("客队 - 客队"),
                     {{QStringLiteral("客队客场战绩"), 12},
                      {QStringLiteral("客队客场比分统计"), 52},
                      {QStringLiteral("客队客场进球走势"), 100022},
                      {QStringLiteral("客队客场失球走势"), 100032},
                      {QStringLiteral("客队客场310走势"), 100012},
                      {QStringLiteral("客队客场净胜球走势"), 100042}}});
        g.push_back({QStringLiteral("grpLeague1"), QStringLiteral("意大利甲级联赛统计"),
                     LeagueItems({261, 271, 201, 211, 221, 231, 241, 251})});
        g.push_back({QStringLiteral("grpLeague2"), QStringLiteral("德国甲级联赛统计"),
                     LeagueItems({263, 273, 203, 213, 223, 233, 243, 253})});
        g.push_back({QStringLiteral("grpLeague3"), QStringLiteral("英国超级联赛统计"),
                     LeagueItems({262, 272, 202, 213, 222, 232, 242, 252})});
        return g;
    }();
    return groups;
}

// The position in this list becomes the number in the exported file names, so inserting or moving
// an entry renames the pages after it. The parts add up to 3 + 1 + 9 + 2 + 4 + 6 = 25 entries.
const std::vector<TfrmChipAssistant::TItem>& TfrmChipAssistant::ActionItems() {
    static const std::vector<TItem> items = [] {
        std::vector<TItem> a;
        const auto& g = Groups();
        for (int i = 0; i < 3; ++i) a.push_back(g[0].Items[size_t(i)]);
        a.push_back(g[1].Items[0]);
        // The caption number is the tag less 1001: tag 1002 becomes chart 1 and tag 1010 becomes
        // chart 9.
        for (int t = 1002; t <= 1010; ++t) a.push_back({QStringLiteral("联赛走势图%1").arg(t - 1001), t});
        a.push_back({QStringLiteral("主队进球走势图"), 100001});
        a.push_back({QStringLiteral("客队进球走势图"), 100002});
        for (int t : {111, 112, 120, 121}) a.push_back({QStringLiteral("联赛统计表%1").arg(t), t});
        // Takes items 2 to 7 of the first league group, which leaves out its two team goal items
        // at positions 0 and 1.
        for (size_t i = 2; i < 8; ++i) a.push_back(g[3].Items[i]);
        return a;
    }();
    return items;
}

TfrmChipAssistant::TfrmChipAssistant(QWidget* parent) : TfrmStat(parent) {
    setObjectName(QStringLiteral("frmChipAssistant"));
    setWindowTitle(QStringLiteral("投注助手"));
    Label9->setText(QStringLiteral("联赛数据统计"));
    HelpContext = help::ChipAssistant;
    // The league range takes the place of the issue range.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(cbxIssueMin), static_cast<QWidget*>(lblTo),
                       static_cast<QWidget*>(cbxIssueMax), static_cast<QWidget*>(lblIssue),
                       static_cast<QWidget*>(chkIncBlue)})
        w->hide();
    lblRange = new QLabel(QStringLiteral("统计范围："), pnlTop);
    cbxKind = new QComboBox(pnlTop);
    cbxKind->setObjectName(QStringLiteral("cbxKind"));
    cbxKind->addItems({QStringLiteral("赛季"), QStringLiteral("时间")});
    cbxSeason = new QComboBox(pnlTop);
    cbxSeason->setObjectName(QStringLiteral("cbxSeason"));
    cbxSeason->addItem(QStringLiteral("2003001"));
    cbxSeason->setCurrentIndex(cbxSeason->count() - 1);
    // The range runs from one year back to today, fixed when the window is created; the loop below
    // makes both dates read-only.
    dtpStart = new QDateEdit(QDate::currentDate().addYears(-1), pnlTop);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpEnd = new QDateEdit(QDate::currentDate(), pnlTop);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    for (QDateEdit* d : {dtpStart, dtpEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setReadOnly(true);
    }
    btnCreateAll = new QPushButton(QStringLiteral("生成网页"), pnlTop);
    btnCreateAll->setObjectName(QStringLiteral("btnCreateAll"));
    btnCreateAll->setAutoDefault(false);
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(lblRange), static_cast<QWidget*>(cbxKind), static_cast<QWidget*>(cbxSeason),
                       static_cast<QWidget*>(dtpStart), static_cast<QWidget*>(dtpEnd), static_cast<QWidget*>(btnCreateAll)})
        TopExtra()->addWidget(w);
    connect(cbxKind, &QComboBox::currentIndexChanged, this, [this] { cbxKindChange(); });
    connect(btnCreateAll, &QPushButton::clicked, this, [this] { btnCreateAllClick(); });
    // The items were added before the signal was connected, so no change has been reported yet.
    // This call brings the season and date fields in line with the first entry.
    cbxKindChange();

    lstTeam = new QListWidget(pnlItem);
    lstTeam->setObjectName(QStringLiteral("lstTeam"));
    lstTeam->setMaximumHeight(140);
    ItemLayout()->addWidget(lstTeam);
    connect(lstTeam, &QListWidget::currentRowChanged, this, [this](int row) { SetTeamCaptions(row); });
    grpbLeft = new QToolBox(pnlItem);
    grpbLeft->setObjectName(QStringLiteral("grpbLeft"));
    grpbLeft->setMinimumWidth(190);
    ItemLayout()->addWidget(grpbLeft, 1);
    // One tool box page per group, in table order, so a page index equals the group index that
    // SetTeamCaptions relies on. Each entry carries its tag in UserRole, which is what the click
    // handler reads back.
    for (const TGroup& g : Groups()) {
        auto* list = new QListWidget(grpbLeft);
        list->setObjectName(g.Name);
        list->setFrameShape(QFrame::NoFrame);
        for (const TItem& it : g.Items) {
            auto* e = new QListWidgetItem(it.Caption, list);
            e->setData(Qt::UserRole, it.Tag);
        }
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* e) { actStatExecute(e->data(Qt::UserRole).toInt(), e->text(), QString()); });
        grpbLeft->addItem(list, g.Caption);
    }
    lblInfo->setText(InfoText2());
}

TfrmChipAssistant::~TfrmChipAssistant() = default;

TfrmChipAssistant* TfrmChipAssistant::ShowChipAssistant(QWidget* owner) {
    TfrmChipAssistant* form = nullptr;
    // An owned dialog is still a top-level window, so this search finds the form whether or not it
    // has an owner. Comparing the object name as well as the class ties the match to the name set
    // in the constructor.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmChipAssistant*>(w); f && f->objectName() == QLatin1String("frmChipAssistant"))
            form = f;
    if (!form) {
        // The main window owns it, so it goes when the program ends; it frees itself when closed.
        form = new TfrmChipAssistant(owner);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->setModal(false);
    // Clears just the minimized bit, so a window that was maximized before it was minimized comes
    // back maximized.
    if (form->isMinimized()) form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

// The pairs are read again at each show, after the base class has done its own work, so a reused
// window does not depend on what was loaded when it was created.
void TfrmChipAssistant::FormShow() {
    TfrmStat::FormShow();
    LoadTeams();
}

void TfrmChipAssistant::cbxKindChange() {
    const bool byTime = cbxKind->currentText() == QStringLiteral("时间");
    dtpStart->setVisible(byTime);
    dtpEnd->setVisible(byTime);
    cbxSeason->setVisible(!byTime);
}

void TfrmChipAssistant::LoadTeams() {
    // Clearing the list and setting the row would otherwise emit currentRowChanged and run
    // SetTeamCaptions in the middle of the reload. With the signals blocked, each path below has
    // to call SetTeamCaptions itself.
    const QSignalBlocker block(lstTeam);
    lstTeam->clear();
    TLotIssue::GetTeamVs(::CurIssue, teams_, &teamError_);
    for (const TTeamVs& t : teams_)
        lstTeam->addItem(QStringLiteral("[%1] %2 VS %3").arg(t.ItemID).arg(t.HostName, t.VisitName));
    // The placeholder row stands for no pair and has no flags, so it can't be selected. Passing -1
    // puts the general captions back.
    if (teams_.empty()) {
        lstTeam->addItem(QStringLiteral("（本期没有对阵数据）"));
        lstTeam->item(0)->setFlags(Qt::NoItemFlags);
        SetTeamCaptions(-1);
        return;
    }
    lstTeam->setCurrentRow(0);
    SetTeamCaptions(0);
}

// The row is an index into teams_, so the list must hold the pairs in the same order. A row
// outside teams_, including the placeholder's row 0 while teams_ is empty, restores the captions
// from Groups. For a host A and a visitor B the three captions become "A VS B", "主队 - A" and "客队 -
// B"; the league groups keep theirs.
void TfrmChipAssistant::SetTeamCaptions(int row) {
    const auto& g = Groups();
    if (row < 0 || row >= int(teams_.size())) {
        for (int i = 0; i < 3; ++i) grpbLeft->setItemText(i, g[size_t(i)].Caption);
        return;
    }
    const TTeamVs& t = teams_[size_t(row)];
    grpbLeft->setItemText(0, t.HostName + QStringLiteral(" VS ") + t.VisitName);
    grpbLeft->setItemText(1, QStringLiteral("主队 - ") + t.HostName);
    grpbLeft->setItemText(2, QStringLiteral("客队 - ") + t.VisitName);
}

void TfrmChipAssistant::BuildStatReport(int tag) {
    lblInfo->setText(InfoText2());
    SetPageButtons(1, 0);
    const QString emptyRow = QStringLiteral("<tr><td nowrap height=\"24\">") + EmptyNote() + QStringLiteral("</td></tr>\r\n");
    // Tags below 100000 are shown as a page whatever view is chosen; from 100000 up the table
    // button decides between page and chart. 51 therefore gives a page, while 100021 gives a chart
    // unless the table button is checked.
    if (tag < 100000 || btnHtmlTable->isChecked()) {
        if (!ShowReportPage(emptyRow)) return;
        ShowPageView();
        // Items that also have a chart keep the view buttons on their page, so the user can switch
        // back to it.
        if (tag >= 100000) pnlChartTool->show();
        return;
    }
    // Series left from an earlier item must go first, or they would stand under the no-data title.
    ClearChartSeries();
    Chart1->SetTitle(ItemCaption + QStringLiteral("\r\n") + EmptyNote());
    ShowChartView(true);
    Chart1->Refresh();
}

// Returns the number of pages written, which after a failure is the count up to the failing item.
// A return of 0 alone does not tell why, so callers look at exportFailed_, which is reset on every
// run.
int TfrmChipAssistant::ExportAllPages(QString& folder) {
    exportFailed_ = false;
    if (!MakeExportFolder(folder)) {
        exportFailed_ = true;
        return 0;
    }
    // The loop runs every action through the same window, so the item the user was looking at is
    // remembered here and shown again at the end.
    const int userId = ItemID;
    const QString userCaption = ItemCaption;
    int count = 0;
    Exporting = true;
    const auto& items = ActionItems();
    for (size_t n = 0; n < items.size(); ++n) {
        actStatExecute(items[n].Tag, items[n].Caption, QString());
        QString error;
        bool ok = true;
        // The tag picks the kind of page and n numbers both kinds together. Entry 0 with tag 1
        // becomes hisstat0.htm, and entry 4 with tag 1002 becomes match4.htm with its picture
        // pic/VTR4.png. The names are joined straight to the folder, so it must end with a
        // separator.
        if (items[n].Tag >= 1000)
            ok = ExportChartPage(folder, QStringLiteral("pic/VTR%1.png").arg(n),
                                 folder + QStringLiteral("match%1.htm").arg(n), error);
        else
            ok = ExportReportPage(folder + QStringLiteral("hisstat%1.htm").arg(n), error);
        if (!ok) {
            Exporting = false;
            exportFailed_ = true;
            TShareFunc::ShowErrorBox(QStringLiteral("统计网页生成失败：") + error);
            return count;
        }
        ++count;
    }
    // The export state ends before the user's item is run again, so that run is an ordinary
    // display. A negative ID means there is no item to go back to.
    Exporting = false;
    if (userId >= 0) actStatExecute(userId, userCaption, QString());
    return count;
}

// ExportAllPages reports its own page errors, so this adds a message only after a full run.
void TfrmChipAssistant::btnCreateAllClick() {
    QString folder;
    const int n = ExportAllPages(folder);
    if (!exportFailed_ && n > 1)
        TShareFunc::ShowInfoBox(QStringLiteral("恭喜，历史数据统计网页生成成功！\r\n\r\n网页数量：") + QString::number(n)
                                + QStringLiteral("\r\n") + QStringLiteral("保存路径：") + QDir::toNativeSeparators(folder));
}

} // namespace dv
