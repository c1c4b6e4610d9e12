/*
 * Forms the common frame of the statistics windows: an issue range, item actions, an HTML view and
 * a chart that take turns in one place, and printing, saving, full screen and window placement.
 * Choosing an item stores its id, caption and parameter and calls BuildStatReport; refresh,
 * paging, range moves and changed settings lead back to that call with the stored item. A negative
 * ItemID means that no item is chosen and stops refresh and paging. The view that is not hidden
 * decides what print and save work on. BuildForm must run before anything that touches a widget,
 * and a derived window adds its own actions and fills the issue boxes afterwards.
 */
#include "TfrmStatBase.h"

#include "unt_ExtIniFile.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_StatChart.h"
#include "unt_StatPage.h"
#include "unt_StatRange.h"
#include "unt_TextFile.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

QFrame* Panel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// Reading and writing share this section, and so do all windows derived from this base: the
// placement of the one closed last is the one restored.
QString PlacementSection() { return QStringLiteral("DataStat"); }

// A file name made of a caption: no folder separators, nothing empty.
QString FileNameOf(const QString& caption, const QString& fallback) {
    // Characters that Windows refuses in file names become underscores, so "A/B:C" gives "A_B_C".
    // The fallback serves only a caption that is empty or blank after trimming.
    QString s = caption;
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) s.replace(c, u'_');
    s = s.trimmed();
    return s.isEmpty() ? fallback : s;
}

} // namespace

// The order matters: the widgets come first, then the settings that colour them, then the
// background picture, which depends on the loaded ShowBgBmp. The issue boxes are still empty here,
// so loading the settings sets no range yet.
TfrmStatBase::TfrmStatBase(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmStatBase"));
    setWindowTitle(QStringLiteral("历史数据分析"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    BuildForm();
    // The base's items.
    AddStatAction("actCodeMap", QStringLiteral("号码分布图"), 2001);
    AddStatAction("actCommCodeCount", QStringLiteral("号码个数统计"), 2005);
    AddStatAction("actCommCodeSum", QStringLiteral("号码和值统计"), 2006);
    AddStatAction("actCommCodeSeq", QStringLiteral("连号个数统计"), 2007);
    AddStatAction("actCommOther", QStringLiteral("其他常规项目统计"), 2008);
    AddStatAction("actZstOddCount", QStringLiteral("奇号个数走势图"), 100001);
    AddStatAction("actZstLargeCount", QStringLiteral("大号个数走势图"), 100004);

    // Creation: no item, the template, an empty page, the settings.
    ItemID = -1;
    TemplatePath = GetTemplateFile();
    webStat->setSource(QUrl());
    LoadStatSettings();
    Chart1->SetBackgroundPicture(ShowBgBmp);
    RestorePlacement();
    // Reaches only the widgets that exist now; showEvent repeats the call for those a derived
    // constructor adds later.
    InstallKeyPreview(this);
}

TfrmStatBase::~TfrmStatBase() = default;

// Makes a command of the window itself, as opposed to a statistics item. The action is added to
// the window because a shortcut works only for an action that belongs to a widget.
QAction* TfrmStatBase::MakeAction(const char* name, const QString& caption, const QString& shortcut) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);
    actions_ << a;
    return a;
}

// Searches the window's commands before the statistics items, so a command wins if a name occurs
// in both. Null when neither list has it.
QAction* TfrmStatBase::Action(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name) return a;
    for (QAction* a : statActions_)
        if (a->objectName() == name) return a;
    return nullptr;
}

// The tag becomes the item id and the hint the item's parameter: both are read back from the
// action when it is triggered. The action is only registered here; placing it in a menu or panel
// is up to the derived window.
QAction* TfrmStatBase::AddStatAction(const char* name, const QString& caption, int tag, const QString& hint) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setData(tag);
    a->setProperty("Hint", hint);
    if (!hint.isEmpty()) a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [this, a] { actStatExecute(a); });
    statActions_ << a;
    return a;
}

// Appends the panel below everything BuildForm laid out. The returned pointers are for access
// only, as the widgets belong to the panel and go with the window. Both buttons close the dialog
// through accept or reject.
TfrmStatBase::TAnswerPanel TfrmStatBase::AddAnswerPanel(bool answerEditable) {
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("pnlResult"));
    bottom->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(bottom);
    grid->setContentsMargins(8, 4, 8, 4);
    TAnswerPanel p;
    p.Item = new QLineEdit(bottom);
    p.Item->setObjectName(QStringLiteral("edtFltSet"));
    p.Item->setReadOnly(true);
    p.Answer = new QLineEdit(bottom);
    p.Answer->setObjectName(QStringLiteral("edtFltCon"));
    p.Answer->setReadOnly(!answerEditable);
    p.Ok = new QPushButton(QStringLiteral("返回设置"), bottom);
    p.Ok->setObjectName(QStringLiteral("btnOneFltOk"));
    p.Ok->setDefault(true);
    p.Cancel = new QPushButton(QStringLiteral("取消"), bottom);
    p.Cancel->setObjectName(QStringLiteral("btnOneFltCancel"));
    // Keeps Enter with the default button "返回设置" even when the focus is on this one.
    p.Cancel->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("过滤项目："), bottom), 0, 0);
    grid->addWidget(p.Item, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("统计结果："), bottom), 1, 0);
    grid->addWidget(p.Answer, 1, 1);
    grid->addWidget(p.Ok, 0, 2);
    grid->addWidget(p.Cancel, 1, 2);
    grid->setColumnStretch(1, 1);
    layout()->addWidget(bottom);
    connect(p.Ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(p.Cancel, &QPushButton::clicked, this, [this] { reject(); });
    return p;
}

// With two actions of the same id the first one added is found; null for an unknown id.
QAction* TfrmStatBase::StatAction(int itemId) const {
    for (QAction* a : statActions_)
        if (a->data().toInt() == itemId) return a;
    return nullptr;
}

// Creates the widgets from top to bottom and connects them. Actions are made before the buttons
// that show them, because setDefaultAction copies text, tool tip and state from the action.
void TfrmStatBase::BuildForm() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    // Top panel: title, range, refresh and help.
    pnlTop = Panel(this, "pnlTop");
    pnlTop->setFrameShape(QFrame::StyledPanel);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(8, 4, 8, 4);
    Label9 = new QLabel(QStringLiteral("历史数据分析"), pnlTop);
    Label9->setObjectName(QStringLiteral("Label9"));
    QFont tf = Label9->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 4);
    Label9->setFont(tf);
    Label9->setStyleSheet(QStringLiteral("color: #003399;"));
    top->addWidget(Label9);
    top->addSpacing(24);
    Label1 = new QLabel(QStringLiteral("统计范围： 从"), pnlTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbxIssueMin = new QComboBox(pnlTop);
    cbxIssueMin->setObjectName(QStringLiteral("cbxIssueMin"));
    cbxIssueMax = new QComboBox(pnlTop);
    cbxIssueMax->setObjectName(QStringLiteral("cbxIssueMax"));
    // Not editable, so the text read from a box is an entry of the issue list, or empty while the
    // list is.
    for (QComboBox* c : {cbxIssueMin, cbxIssueMax}) {
        c->setEditable(false);
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(8);
    }
    lblTo = new QLabel(QStringLiteral("至"), pnlTop);
    lblIssue = new QLabel(QStringLiteral("期"), pnlTop);
    top->addWidget(Label1);
    top->addWidget(cbxIssueMin);
    top->addWidget(lblTo);
    top->addWidget(cbxIssueMax);
    top->addWidget(lblIssue);
    // An empty slot for the controls of derived windows. It stands before the stretch, so they
    // stay next to the range and not at the right edge.
    topExtra_ = new QHBoxLayout;
    top->addLayout(topExtra_);
    top->addStretch(1);
    btnQuery = new QPushButton(QStringLiteral("刷新"), pnlTop);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnHelp = new QPushButton(QStringLiteral("帮助"), pnlTop);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // In a dialog a push button becomes an auto-default button; without this, Enter could trigger
    // a refresh or open the help.
    for (QPushButton* b : {btnQuery, btnHelp}) b->setAutoDefault(false);
    top->addWidget(btnQuery);
    top->addWidget(btnHelp);
    root->addWidget(pnlTop);

    // Main panel: items on the left, the report on the right.
    pnlMain = new QSplitter(Qt::Horizontal, this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlItem = Panel(pnlMain, "pnlItem");
    itemLay_ = new QVBoxLayout(pnlItem);
    itemLay_->setContentsMargins(0, 0, 0, 0);
    pnlMap = Panel(pnlMain, "pnlMap");
    auto* map = new QVBoxLayout(pnlMap);
    map->setContentsMargins(0, 0, 0, 0);
    map->setSpacing(2);
    pnlMain->addWidget(pnlItem);
    pnlMain->addWidget(pnlMap);
    // Extra width goes to the report side, while the item list keeps about its starting 210
    // pixels.
    pnlMain->setStretchFactor(0, 0);
    pnlMain->setStretchFactor(1, 1);
    pnlMain->setSizes({210, 800});
    root->addWidget(pnlMain, 1);

    pnlInfo = Panel(pnlMap, "pnlInfo");
    pnlInfo->setFrameShape(QFrame::StyledPanel);
    auto* info = new QHBoxLayout(pnlInfo);
    info->setContentsMargins(6, 2, 6, 2);
    lblInfo = new QLabel(InfoText(), pnlInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setStyleSheet(QStringLiteral("color: #804000;"));
    info->addWidget(lblInfo, 1);
    btnPageUp = new QToolButton(pnlInfo);
    btnPageUp->setObjectName(QStringLiteral("btnPageUp"));
    btnPageDown = new QToolButton(pnlInfo);
    btnPageDown->setObjectName(QStringLiteral("btnPageDown"));
    info->addWidget(btnPageUp);
    info->addWidget(btnPageDown);
    map->addWidget(pnlInfo);

    RzPanel2 = Panel(pnlMap, "RzPanel2");
    auto* view = new QVBoxLayout(RzPanel2);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(2);
    map->addWidget(RzPanel2, 1);

    // Tool bar: the shared part and the chart's part.
    pnlTool = Panel(RzPanel2, "pnlTool");
    auto* tools = new QHBoxLayout(pnlTool);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(2);
    pnlToolShare = Panel(pnlTool, "pnlToolShare");
    auto* share = new QHBoxLayout(pnlToolShare);
    share->setContentsMargins(0, 0, 0, 0);
    share->setSpacing(2);
    pnlChartTool = Panel(pnlTool, "pnlChartTool");
    auto* chartTools = new QHBoxLayout(pnlChartTool);
    chartTools->setContentsMargins(0, 0, 0, 0);
    chartTools->setSpacing(2);
    tools->addWidget(pnlToolShare);
    tools->addSpacing(12);
    tools->addWidget(pnlChartTool);
    tools->addStretch(1);
    view->addWidget(pnlTool);

    // Makes a flat text button and appends it to the given layout, so the order of the calls is
    // the order on the tool bar.
    auto button = [](QWidget* parentPanel, QHBoxLayout* lay, const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(parentPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        lay->addWidget(b);
        return b;
    };
    btnSave = button(pnlToolShare, share, "btnSave", QStringLiteral("保存"), QStringLiteral("保存统计图表"));
    btnPrint = button(pnlToolShare, share, "btnPrint", QStringLiteral("打印"), QStringLiteral("打印统计图表"));
    btnFullScreen = button(pnlToolShare, share, "btnFullScreen", QStringLiteral("全屏"), QStringLiteral("全屏显示"));

    // ActionList1.
    QAction* full = MakeAction("actFullScr", QStringLiteral("全屏显示"), QStringLiteral("F12"));
    QAction* window = MakeAction("actWindowScreen", QStringLiteral("恢复视窗"), {});
    QAction* prior = MakeAction("actChartPrior", QStringLiteral("后退"), {});
    QAction* next = MakeAction("actChartNext", QStringLiteral("前进"), {});
    QAction* more = MakeAction("actChartMore", QStringLiteral("放大"), {});
    QAction* dec = MakeAction("actChartDec", QStringLiteral("缩小"), {});
    // Two ways lead to paging: Ctrl+A and Ctrl+B as shortcuts of the actions, and the plain keys
    // named in the tool tips, which HandlePreviewKey deals with.
    QAction* pageUp = MakeAction("actPageUp", QStringLiteral("向上翻页"), QStringLiteral("Ctrl+A"));
    QAction* pageDown = MakeAction("actPageDown", QStringLiteral("向下翻页"), QStringLiteral("Ctrl+B"));
    prior->setToolTip(QStringLiteral("后退一期（,）"));
    next->setToolTip(QStringLiteral("前进一期（.）"));
    more->setToolTip(QStringLiteral("放大：多统计几期（=）"));
    dec->setToolTip(QStringLiteral("缩小：少统计几期（-）"));
    pageUp->setToolTip(QStringLiteral("向上翻页（PageUp）"));
    pageDown->setToolTip(QStringLiteral("向下翻页（PageDown）"));
    connect(full, &QAction::triggered, this, [this] { actFullScrExecute(); });
    connect(window, &QAction::triggered, this, [this] { actWindowScreenExecute(); });
    connect(prior, &QAction::triggered, this, [this] { actChartPriorExecute(); });
    connect(next, &QAction::triggered, this, [this] { actChartNextExecute(); });
    connect(more, &QAction::triggered, this, [this] { actChartMoreExecute(); });
    connect(dec, &QAction::triggered, this, [this] { actChartDecExecute(); });
    connect(pageUp, &QAction::triggered, this, [this] { actPageUpExecute(); });
    connect(pageDown, &QAction::triggered, this, [this] { actPageDownExecute(); });
    btnPageUp->setDefaultAction(pageUp);
    btnPageDown->setDefaultAction(pageDown);
    // One page at index 0 hides both buttons until a report announces more.
    SetPageButtons(1, 0);

    // Unlike the helper above, these buttons take caption, hint and click from an action, so
    // button and action can't drift apart.
    auto actionButton = [&](const char* name, QAction* a) {
        auto* b = new QToolButton(pnlToolShare);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        share->addWidget(b);
        return b;
    };
    btnChartDec = actionButton("btnChartDec", dec);
    btnChartMore = actionButton("btnChartMore", more);
    btnChartPrior = actionButton("btnChartPrior", prior);
    btnChartNext = actionButton("btnChartNext", next);
    btnConfig = button(pnlToolShare, share, "btnConfig", QStringLiteral("设置"), QStringLiteral("参数设置"));

    btnChart3D = button(pnlChartTool, chartTools, "btnChart3D", QStringLiteral("三维"), QStringLiteral("三维显示"));
    btnChart3D->setCheckable(true);
    btnChart3D->setChecked(false);
    btnChartZFT = button(pnlChartTool, chartTools, "btnChartZFT", QStringLiteral("直方图"), QStringLiteral("直方图"));
    btnChartZST = button(pnlChartTool, chartTools, "btnChartZST", QStringLiteral("走势图"), QStringLiteral("走势图"));
    btnHtmlTable = button(pnlChartTool, chartTools, "btnHtmlTable", QStringLiteral("统计表"), QStringLiteral("统计表"));
    grpView = new QButtonGroup(this);
    // Only one of the three views can be checked. The connection uses clicked, which a setChecked
    // from code doesn't emit, so preselecting "走势图" below builds no report.
    grpView->setExclusive(true);
    for (QToolButton* b : {btnChartZFT, btnChartZST, btnHtmlTable}) {
        b->setCheckable(true);
        grpView->addButton(b);
        connect(b, &QToolButton::clicked, this, [this] { btnQueryClick(); });
    }
    btnChartZST->setChecked(true);
    btnChartAxis = button(pnlChartTool, chartTools, "btnChartAxis", QStringLiteral("网格"), QStringLiteral("坐标网格线显示"));
    btnChartAxis->setCheckable(true);
    btnChartAxis->setChecked(true);
    btnClearBgImg = button(pnlChartTool, chartTools, "btnClearBgImg", QStringLiteral("清除背景"), QStringLiteral("清除背景图案"));

    webStat = new QTextBrowser(RzPanel2);
    webStat->setObjectName(QStringLiteral("webStat"));
    webStat->setOpenLinks(false);
    // Both views sit in the same layout with equal stretch; hiding one gives the other the whole
    // room. The window starts with the HTML view.
    view->addWidget(webStat, 1);
    Chart1 = new TStatChartView(RzPanel2);
    view->addWidget(Chart1, 1);
    Chart1->hide();

    pnlExitFullScreen = Panel(RzPanel2, "pnlExitFullScreen");
    auto* exitLay = new QHBoxLayout(pnlExitFullScreen);
    exitLay->setContentsMargins(0, 0, 0, 0);
    exitLay->addStretch(1);
    btnExitWindowScreen = new QToolButton(pnlExitFullScreen);
    btnExitWindowScreen->setObjectName(QStringLiteral("btnExitWindowScreen"));
    btnExitWindowScreen->setDefaultAction(window);
    // Must follow setDefaultAction, which would otherwise replace this text with the tool tip of
    // the action.
    btnExitWindowScreen->setToolTip(QStringLiteral("恢复视窗（Esc）"));
    exitLay->addWidget(btnExitWindowScreen);
    view->addWidget(pnlExitFullScreen);
    pnlExitFullScreen->hide();

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnSave, &QToolButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnFullScreen, &QToolButton::clicked, this, [this] { actFullScrExecute(); });
    connect(btnConfig, &QToolButton::clicked, this, [this] { btnConfigClick(); });
    connect(btnChart3D, &QToolButton::clicked, this, [this] { btnChart3DClick(); });
    connect(btnChartAxis, &QToolButton::clicked, this, [this] { btnChart3DClick(); });
    connect(btnClearBgImg, &QToolButton::clicked, this, [this] { btnClearBgImgClick(); });
    connect(Chart1, &TStatChartView::SeriesClicked, this, [this](int i) { Chart1ClickSeries(i); });
    resize(1000, 680);
}

QString TfrmStatBase::GetTemplateFile() { return TStatPage::TemplateFile(); }

// Stores the id alone; caption, parameter and report stay as they are.
void TfrmStatBase::SetStatItem(int itemId) { ItemID = itemId; }

void TfrmStatBase::ClearChartSeries() { Chart1->ClearSeries(); }

// ---- settings --------------------------------------------------------------------------------

void TfrmStatBase::LoadStatSettings() {
    // Runs at creation and again after the settings dialog was confirmed. The fields are copied
    // first because ApplyStatSettings works on them and not on the settings object.
    const TStatSettings s = TStatSettings::Load();
    LineWide = s.LineWide;
    ChartColor = s.GraphBgColor;
    LineColor = s.LineColor1;
    DefaultIssues = s.DefaultIssues;
    ShowBgBmp = s.ShowBgBmp;
    GuessRows = s.GuessRows;
    ApplyStatSettings();
}

void TfrmStatBase::ApplyStatSettings() {
    // Keeps the upper end and computes the lower one anew from DefaultIssues, so a lower end
    // picked by hand is lost when settings are applied. Empty boxes are left alone.
    if (cbxIssueMin->count() > 0)
        cbxIssueMin->setCurrentIndex(TStatRange::DefaultMin(cbxIssueMin->count(), cbxIssueMax->currentIndex(), DefaultIssues));
    Chart1->SetPanelColour(ColorFromSetting(ChartColor));
    Chart1->SetLineWidth(LineWide);
    Chart1->SetSeriesColour(0, ColorFromSetting(LineColor));
}

void TfrmStatBase::FillIssueRange() {
    // Skipping empty parts keeps a trailing line break from becoming a blank issue in the boxes.
    const QStringList issues = TLotIssueOne::GetIssueList(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QComboBox* c : {cbxIssueMin, cbxIssueMax}) {
        // Holds back index signals while the list is replaced; the blocker ends with each turn of
        // the loop, so the selections made below do signal.
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(issues);
    }
    if (issues.isEmpty()) return;
    // The upper end is the current issue, or the first entry when the list lacks it. It is
    // selected before the lower end, which is computed from its index.
    const int cur = cbxIssueMax->findText(::CurIssue);
    cbxIssueMax->setCurrentIndex(cur >= 0 ? cur : 0);
    cbxIssueMin->setCurrentIndex(TStatRange::DefaultMin(int(issues.size()), cbxIssueMax->currentIndex(), DefaultIssues));
}

TfrmStatBase::TRangeIdx TfrmStatBase::RangeIndexes() const {
    // The indexes are -1 while the boxes are empty.
    return {cbxIssueMin->count(), cbxIssueMin->currentIndex(), cbxIssueMax->currentIndex()};
}

void TfrmStatBase::SetRangeIndexes(int min, int max) {
    cbxIssueMin->setCurrentIndex(min);
    cbxIssueMax->setCurrentIndex(max);
}

// ---- items and refresh ----------------------------------------------------------------------

void TfrmStatBase::actStatExecute(int itemId, const QString& caption, const QString& parameter) {
    // The item is stored completely before the report is built, since later refreshes rely on
    // these fields. PageIndex goes back to -1 so that a page chosen for the previous item is not
    // carried over.
    ItemID = itemId;
    ItemCaption = caption;
    ItemParam = parameter;
    PageIndex = -1;
    BuildStatReport(ItemID);
}

// Without an action the stored item is built again as it stands, page included. Otherwise id,
// caption and parameter are read from the action, as AddStatAction put them there.
void TfrmStatBase::actStatExecute(QAction* action) {
    if (!action) {
        BuildStatReport(ItemID);
        return;
    }
    actStatExecute(action->data().toInt(), action->text(), action->property("Hint").toString());
}

// Unlike paging, a refresh drops the summary and the chosen page before it builds. The view
// buttons, the range moves and the settings dialog all come through here.
void TfrmStatBase::btnQueryClick() {
    if (ItemID < 0) {
        TShareFunc::ShowWarningBox(NoItemText());
        return;
    }
    SummaryText.clear();
    PageIndex = -1;
    BuildStatReport(ItemID);
}

void TfrmStatBase::ShowPageView() {
    Chart1->hide();
    pnlChartTool->hide();
    webStat->show();
}

// The chart tools can be left out for charts that don't offer the choice between the three views.
void TfrmStatBase::ShowChartView(bool withChartTools) {
    webStat->hide();
    Chart1->show();
    Chart1->raise();
    pnlChartTool->setVisible(withChartTools);
}

// Asks whether the chart was hidden explicitly. isVisible would answer false as long as the window
// itself is not on screen, and print and save would then pick the wrong view.
bool TfrmStatBase::ChartShown() const { return !Chart1->isHidden(); }

// An empty note brings the standard text back.
void TfrmStatBase::SetInfoNote(const QString& note) { lblInfo->setText(note.isEmpty() ? InfoText() : note); }

// The page index counts from 0. Both values are kept as properties of btnPageUp, where the two
// paging methods read them. With 3 pages, index 0 disables up and enables down, and index 2 does
// the reverse; with one page both buttons disappear.
void TfrmStatBase::SetPageButtons(int pageCount, int pageIndex) {
    const bool paged = pageCount > 1;
    btnPageUp->setVisible(paged);
    btnPageDown->setVisible(paged);
    btnPageUp->setProperty("page", pageIndex);
    btnPageUp->setProperty("pages", pageCount);
    btnPageUp->setEnabled(paged && pageIndex > 0);
    btnPageDown->setEnabled(paged && pageIndex < pageCount - 1);
}

void TfrmStatBase::actPageUpExecute() {
    // The shown page comes from the button because PageIndex is -1 after a refresh. The limits are
    // tested again here since the shortcut and the PageUp key don't pass through the disabled
    // button.
    const int page = btnPageUp->property("page").toInt(), pages = btnPageUp->property("pages").toInt();
    if (pages <= 1 || page <= 0 || ItemID < 0) return;
    PageIndex = page - 1;
    BuildStatReport(ItemID);
}

void TfrmStatBase::actPageDownExecute() {
    // Reads btnPageUp as well, as that button holds the values for both directions. On page 0 of
    // 3, PageIndex becomes 1; on page 2 nothing happens.
    const int page = btnPageUp->property("page").toInt(), pages = btnPageUp->property("pages").toInt();
    if (pages <= 1 || page >= pages - 1 || ItemID < 0) return;
    PageIndex = page + 1;
    BuildStatReport(ItemID);
}

// ---- range moves ----------------------------------------------------------------------------

void TfrmStatBase::MoveRange(bool (*step)(TStatRange&)) {
    // The step works on a copy, and the boxes change only when it answers true. They are moved
    // before the refresh, so without a chosen item the range still changes and the warning
    // follows.
    TRangeIdx r0 = RangeIndexes();
    TStatRange r{r0.Count, r0.Min, r0.Max};
    if (!step(r)) return;
    SetRangeIndexes(r.Min, r.Max);
    btnQueryClick();
}

void TfrmStatBase::actChartMoreExecute() {
    // More gives no answer of its own, so the lambda reports true and the report is built again in
    // any case. Prior and Next decide for themselves whether there is something to do. The lambdas
    // must stay without captures to convert to the plain function pointer.
    MoveRange([](TStatRange& r) {
        r.More();
        return true;
    });
}

void TfrmStatBase::actChartDecExecute() {
    MoveRange([](TStatRange& r) {
        r.Less();
        return true;
    });
}

void TfrmStatBase::actChartPriorExecute() {
    MoveRange([](TStatRange& r) { return r.Prior(); });
}

void TfrmStatBase::actChartNextExecute() {
    MoveRange([](TStatRange& r) { return r.Next(); });
}

// ---- keys -----------------------------------------------------------------------------------

void TfrmStatBase::InstallKeyPreview(QWidget* root) {
    // Covers the widgets below root at this moment. Calling it again is harmless: Qt moves a
    // filter that is already installed instead of adding it twice.
    root->installEventFilter(this);
    for (QWidget* w : root->findChildren<QWidget*>()) w->installEventFilter(this);
}

// Answers true when the key is used up. Ctrl, Alt and Meta combinations are left to the shortcuts.
// Shift is let through because "+", "_", "<" and ">" need it on common layouts; each of them is
// paired with the unshifted key so that both work.
bool TfrmStatBase::HandlePreviewKey(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (e->key()) {
    case Qt::Key_PageUp: actPageUpExecute(); return true;
    case Qt::Key_PageDown: actPageDownExecute(); return true;
    case Qt::Key_Equal:
    case Qt::Key_Plus: actChartMoreExecute(); return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: actChartDecExecute(); return true;
    case Qt::Key_Comma:
    case Qt::Key_Less: actChartPriorExecute(); return true;
    case Qt::Key_Period:
    case Qt::Key_Greater: actChartNextExecute(); return true;
    // Esc never closes the window: it leaves full-screen display.
    case Qt::Key_Escape: actWindowScreenExecute(); return true;
    default: return false;
    }
}

bool TfrmStatBase::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees a key before the focused child does, so an issue box or the HTML view can't
    // use up PageUp or Esc first.
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys of the window itself only: an open drop-down list keeps its own keys.
        if (w && w->window() == this && HandlePreviewKey(static_cast<QKeyEvent*>(event))) return true;
    }
    return TfrmFileBase::eventFilter(watched, event);
}

void TfrmStatBase::keyPressEvent(QKeyEvent* event) {
    // Catches keys that reach the window without passing the filter. Esc in particular must not
    // get to the dialog's own handling, which would close the window.
    if (HandlePreviewKey(event)) return;
    TfrmFileBase::keyPressEvent(event);
}

// ---- full screen ----------------------------------------------------------------------------

void TfrmStatBase::actFullScrExecute() {
    // A second call would overwrite the saved geometry with that of the full screen.
    if (fullScreen_) return;
    // Geometry and maximized state are noted before the window changes, as they can't be read back
    // afterwards.
    savedGeometry_ = geometry();
    savedMaximized_ = isMaximized();
    fullScreen_ = true;
    for (QWidget* w : {static_cast<QWidget*>(pnlTop), static_cast<QWidget*>(pnlItem), static_cast<QWidget*>(pnlInfo),
                       static_cast<QWidget*>(pnlTool)})
        w->hide();
    pnlExitFullScreen->show();
    showFullScreen();
    // Also where no window manager takes the full-screen request.
    if (QScreen* sc = screen()) setGeometry(sc->geometry());
}

void TfrmStatBase::actWindowScreenExecute() {
    // Also reached by Esc in the normal window, where it must do nothing.
    if (!fullScreen_) return;
    fullScreen_ = false;
    for (QWidget* w : {static_cast<QWidget*>(pnlTop), static_cast<QWidget*>(pnlItem), static_cast<QWidget*>(pnlInfo),
                       static_cast<QWidget*>(pnlTool)})
        w->show();
    pnlExitFullScreen->hide();
    if (savedMaximized_) {
        showMaximized();
    } else {
        // The state goes back to normal first, so that the saved rectangle applies to the normal
        // window and not to the full-screen one.
        showNormal();
        setGeometry(savedGeometry_);
    }
}

// ---- chart options --------------------------------------------------------------------------

void TfrmStatBase::btnChart3DClick() {
    // Serves both the 3D and the grid button: each click applies the state of the two, so neither
    // setting can lag behind.
    Chart1->SetView3D(btnChart3D->isChecked());
    Chart1->SetLeftGrid(btnChartAxis->isChecked());
}

void TfrmStatBase::btnClearBgImgClick() {
    // Removes the picture for good: the choice is written to the settings, so windows opened later
    // start without it.
    Chart1->SetBackgroundPicture(false);
    ShowBgBmp = false;
    TStatSettings::WriteBool(TStatSettings::Section(), QStringLiteral("ShowBgBmp"), false);
}

void TfrmStatBase::Chart1ClickSeries(int index) {
    if (index == TStatChartView::kBarSeries) return;
    // Toggles the emphasis of a clicked line. With a set width of 2 the first click gives 4 and
    // the next one 2 again; any other width also falls back to the set one. Bars have no such
    // emphasis.
    const int lw = TStatSettings::Load().LineWide;
    Chart1->SetPenWidth(index, Chart1->PenWidth(index) == lw ? lw + 2 : lw);
}

void TfrmStatBase::btnConfigClick() {
    // A cancelled dialog changes nothing, neither fields nor report.
    if (!TfrmStatConfig::ShowStatConfig(this)) return;
    LoadStatSettings();
    // The range may have changed: the report follows the boxes.
    if (ItemID >= 0) btnQueryClick();
}

void TfrmStatBase::btnHelpClick() { TLotControl::ShowHelp(HelpContext); }

// ---- print and save -------------------------------------------------------------------------

bool TfrmStatBase::PrintTo(QPrinter& printer) {
    // Prints the view that is not hidden. False means that the printer could not be started or
    // reported an error, or that the HTML view is empty.
    if (ChartShown()) {
        QPainter p;
        if (!p.begin(&printer)) return false;
        // The painter's origin already lies at the corner of the printable area, so only the size
        // of the rectangle is used and the chart starts at (0, 0). Using its position too would
        // shift the chart by the margins twice.
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        Chart1->PaintTo(p, QRectF(QPointF(0, 0), page.size()));
        return p.end();
    }
    if (webStat->document()->isEmpty()) return false;
    webStat->document()->print(&printer);
    return printer.printerState() != QPrinter::Error;
}

void TfrmStatBase::btnPrintClick() {
    // Asked first, so the print dialog is not opened on a system without printers.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        TShareFunc::ShowInfoBox(NoPrinterText());
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (TModalSeam::Exec(&dialog) != QDialog::Accepted) return;
    if (!PrintTo(printer)) TShareFunc::ShowInfoBox(NoPrinterText());
}

void TfrmStatBase::btnSaveClick() {
    // The folder is created if missing, so that the dialog can start in it.
    QDir().mkpath(ChipDir);
    QString file;
    if (ChartShown()) {
        if (!SaveFileDialog(QStringLiteral("位图文件(*.bmp)|*.bmp"), ChipDir, FileNameOf(ItemCaption, QStringLiteral("统计图表")),
                            QStringLiteral("bmp"), file))
            return;
        if (!Chart1->Picture().save(file, "BMP"))
            TShareFunc::ShowErrorBox(QStringLiteral("对不起，统计图表保存失败！\r\n") + QDir::toNativeSeparators(file));
        return;
    }
    // What gets saved is the file the browser was loaded from, not the text it displays. Without
    // such a file there is no report to save.
    const QString page = webStat->source().toLocalFile();
    if (page.isEmpty() || !QFileInfo::exists(page)) {
        TShareFunc::ShowWarningBox(NoItemText());
        return;
    }
    if (!SaveFileDialog(QStringLiteral("网页文件(*.htm)|*.htm"), ChipDir, FileNameOf(ItemCaption, QStringLiteral("统计报表")),
                        QStringLiteral("htm"), file))
        return;
    // Copied as raw bytes, so the encoding stays the one the page was written in.
    const QByteArray bytes = TTextFile::ReadBytes(page);
    bool ok = TTextFile::WriteBytes(file, bytes);
    // The ball pictures the page shows go beside the copy.
    const QString from = QFileInfo(page).absolutePath() + QStringLiteral("/ball");
    // The page names its pictures relative to itself. They are copied only when the page refers to
    // them and the page was written successfully.
    if (ok && bytes.contains("src=\"ball/") && QFileInfo(from).isDir()) {
        const QString to = QFileInfo(file).absolutePath() + QStringLiteral("/ball");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (ok && it.hasNext()) {
            const QString src = it.next();
            // Keeps the path below "ball": "<page folder>/ball/a/1.bmp" goes to "<target
            // folder>/ball/a/1.bmp". Pictures already there are kept, and the first failed copy
            // ends the loop and leads to the error message.
            const QString dst = to + src.mid(from.size());
            if (QFileInfo::exists(dst)) continue;
            QDir().mkpath(QFileInfo(dst).absolutePath());
            ok = QFile::copy(src, dst);
        }
    }
    if (!ok) TShareFunc::ShowErrorBox(QStringLiteral("对不起，统计网页保存失败！\r\n") + QDir::toNativeSeparators(file));
}

// ---- life cycle -----------------------------------------------------------------------------

void TfrmStatBase::FormShow() {
    // Goes through the button's handler, which also writes the stored value false once more.
    if (!ShowBgBmp) btnClearBgImgClick();
}

void TfrmStatBase::showEvent(QShowEvent* event) {
    TfrmFileBase::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window returns;
    // they need no new set-up. On a show from the program the filter now also reaches the widgets
    // derived constructors added.
    if (event->spontaneous()) return;
    InstallKeyPreview(this);
    FormShow();
}

// A hook for derived windows to save their own settings; done() calls it while the window still
// has all its widgets.
void TfrmStatBase::FormClose() {}

void TfrmStatBase::done(int result) {
    // Full screen is left first so that SavePlacement sees the normal window. The base's done
    // comes last, because it ends the dialog.
    if (fullScreen_) actWindowScreenExecute();
    FormClose();
    SavePlacement();
    TfrmFileBase::done(result);
}

void TfrmStatBase::RestorePlacement() {
    TExtIniFile& ini = TStatSettings::Ini();
    const QString s = PlacementSection();
    const int w = ini.ReadInteger(s, QStringLiteral("Width"), 0), h = ini.ReadInteger(s, QStringLiteral("Height"), 0);
    // Missing keys read as 0 and end here too, which leaves the size from BuildForm. SavePlacement
    // uses the same limits.
    if (w < 400 || h < 300) return;
    const QRect r(ini.ReadInteger(s, QStringLiteral("Left"), 0), ini.ReadInteger(s, QStringLiteral("Top"), 0), w, h);
    // A placement off every screen (another monitor set-up) is not taken.
    bool onScreen = false;
    // A window saved at Left 2500 doesn't touch a single screen 1920 wide; then only its size is
    // taken over. Partly visible is enough to keep the position.
    for (QScreen* sc : QGuiApplication::screens())
        if (sc->availableGeometry().intersects(r)) onScreen = true;
    if (onScreen) setGeometry(r);
    else resize(w, h);
    // Set after the geometry, so that leaving the maximized state returns to the rectangle
    // restored above.
    if (ini.ReadBool(s, QStringLiteral("Maximized"), false)) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmStatBase::SavePlacement() {
    // For a maximized or full-screen window the geometry is that of the screen; the normal one is
    // saved, and the maximized state goes into its own key.
    const QRect r = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (r.width() < 400 || r.height() < 300) return;
    try {
        TExtIniFile& ini = TStatSettings::Ini();
        // Groups the writes of the placement, which Commit then finishes together.
        TExtIniFile::TBatch batch(ini);
        const QString s = PlacementSection();
        ini.WriteInteger(s, QStringLiteral("Left"), r.x());
        ini.WriteInteger(s, QStringLiteral("Top"), r.y());
        ini.WriteInteger(s, QStringLiteral("Width"), r.width());
        ini.WriteInteger(s, QStringLiteral("Height"), r.height());
        ini.WriteBool(s, QStringLiteral("Maximized"), isMaximized());
        batch.Commit();
    } catch (const EFileError&) {
        // The placement is a convenience: a settings file that cannot be written keeps the old one.
    }
}

} // namespace dv
