// The window's actions, menus, tool bar, layout and status bar, built from tables.
#include "TfrmMainBase.h"

#include "unt_HelpContext.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {

// Turns constant tables into the window's shared QActions and then hangs menus, tool buttons and
// run buttons on them, with the object name as the link between all of these. CreateActions has to
// run first, since the other builders look actions up by name, and CreateMenus has to precede
// CreateLayout, which attaches the two pop-up menus it made. A click on a menu entry or button
// ends in the trigger of the shared action, which passes its name to Trigger. Enabled state flows
// the other way, from the action out to the buttons and re-captioned entries, so disabling one
// action switches off its copies too.
struct ActDef {
    // Becomes the objectName and the key in actions_, so it has to be unique; the menu and tool
    // tables and SetActionHandler refer to exactly this spelling.
    const char* name;
    // UTF-8 text; an "&" marks the mnemonic letter, as in "退出(&X)".
    const char* caption;
    // Portable key text such as "Ctrl+Shift+Z"; an empty string means that no shortcut is set.
    const char* shortcut;
    // Stored as the action's data. For the member pages it is the urltype of the page address:
    // actAddMoney carries 1001 and actTakeMoney 1002, and both share one handler.
    int tag;
    // Kept as the "Hint" property, which handlers read as a parameter: "UserInfo" becomes the act
    // part of a member page address. When not empty it also appears as the status tip.
    const char* hint;
};

// Every action of the window. Menus and buttons refer to them by name.
const ActDef kActions[] = {
    // files
    {"actFileNewProj", "新建投注方案", "", 0, ""},
    {"actFileLoadProj", "调出投注方案", "Ctrl+O", 0, ""},
    {"actFileSaveProj", "保存投注方案", "Ctrl+S", 0, ""},
    {"actLoadResult", "调出投注结果", "F11", 0, ""},
    {"actSaveResult", "保存投注结果", "F12", 0, ""},
    {"actFileLoadFltSet", "调出过滤设置", "", 0, ""},
    {"actFileSaveFltSet", "保存过滤设置", "", 0, ""},
    {"actFileLoadChipSet", "调出投注设置", "", 0, ""},
    {"actFileSaveChipSet", "保存投注设置", "", 0, ""},
    {"actFileExit", "退出(&X)", "", 0, ""},
    // online updates
    {"actDataDownloadKJ", "期号及开奖数据下载", "", 0, ""},
    {"mnuDataRefreshIssue", "刷新彩票期号", "", 0, ""},
    {"actSoftUpdate", "软件在线升级", "", 0, ""},
    {"actConnTest", "搜索数据更新服务器", "", 0, ""},
    {"actDataSmartUpdate", "智能数据更新", "", 0, ""},
    {"actDataLotRuleUpdate", "彩票玩法更新", "", 0, ""},
    {"actDataHistoryDown", "历史数据下载", "", 0, ""},
    {"actDataIssueDown", "彩票期号下载", "", 0, ""},
    // result
    {"actPrint", "打印", "F7", 0, ""},
    {"actQueryWinResult", "中奖查询", "F3", 0, ""},
    {"actResultUnite", "合并投注", "", 0, ""},
    {"actBatchFilter", "批量方案过滤", "", 0, ""},
    {"actBatBatFilter", "批量批量方案过滤", "", 0, ""},
    {"actFltCallback", "过滤回收", "", 0, ""},
    {"actUnDo", "投注结果恢复", "Ctrl+Z", 0, ""},
    {"actReDo", "投注结果重做", "Ctrl+Shift+Z", 0, ""},
    {"actLoadFltChip", "载入被滤除的投注结果", "Ctrl+Alt+Z", 0, ""},
    {"actResultCodeStat", "号码分布统计", "", 0, ""},
    {"mnuItem1", "结果分布统计", "", 0, ""},
    {"actResultClear", "全部清除", "", 0, ""},
    {"actBuyOnline", "在线合买代购", "", 0, ""},
    // purchase and member pages
    {"actBuyDlt", "购买超级大乐透", "", 23529, "DaiGou"},
    {"actRegUser", "会员注册", "", 0, ""},
    {"actLogin", "会员登录", "", 0, ""},
    {"actUserInfo", "基本信息", "", 1005, "UserInfo"},
    {"actAddMoney", "帐户充值", "", 1001, "UserInfo"},
    {"actTakeMoney", "帐户提款", "", 1002, "UserInfo"},
    {"actAccountDetails", "帐户明细", "", 1003, "UserInfo"},
    {"actChipRec", "投注记录", "", 1004, "UserInfo"},
    {"actBuyLot", "参与合买", "", 0, "JoinBuy"},
    {"actGuoGuan", "过关统计", "", 0, "GuoGuan"},
    {"actFsDaiGou", "复式代购", "", 0, ""},
    {"actDsDaiGou", "单式代购", "", 0, ""},
    // data and charts
    {"actDataStatView", "数据统计图表", "Ctrl+F2", 0, ""},
    {"mnuMediaStat", "历史媒体统计", "", 0, ""},
    {"actDataBouns", "开奖记录维护", "Ctrl+E", 0, ""},
    {"mnuMediaData", "媒体数据维护", "", 1, ""},
    {"actDataStat", "历史数据统计", "", 0, ""},
    // system
    {"actSysFilterDll", "过滤插件管理", "", 0, ""},
    {"actRunDllFunc", "功能插件", "", 0, ""},
    {"actSysConfig", "系统设置", "", 0, ""},
    {"actSysStatConfig", "统计参数设置", "", 0, ""},
    {"actMediaModal", "媒体过滤模板", "", 0, ""},
    {"actMCompModal", "媒体对比模板", "", 0, ""},
    {"mnuToolNotebook", "记事本", "", 0, "notepad.exe"},
    {"mnuToolCalc", "计算器", "", 0, "calc.exe"},
    // help
    {"actHelp", "帮助", "F1", 0, ""},
    {"actHelpHomePage", "公司主页", "", 0, ""},
    {"actHelpGuestBook", "留言板", "", 0, ""},
    {"actHelpBBS", "产品论坛", "", 0, ""},
    {"mnuAbout", "关于 ...", "", 0, ""},
    // bet side
    {"actChip", "投注", "F5", 0, ""},
    {"actCodeSmart", "智能选号", "", 0, ""},
    {"actCodeRandom", "随机选号", "", 0, ""},
    {"actCodeSelectAll", "全部选择", "", 0, ""},
    {"actCodeClearAll", "全部清除", "", 0, ""},
    {"actCodeInput", "号码录入", "Ctrl+I", 0, ""},
    {"actChipResultToFs", "投注结果还原", "", 0, ""},
    // filter side
    {"actFilter", "过滤", "F6", 0, ""},
    {"mnuClearFilter", "清空过滤条件", "", 0, ""},
    {"mnuTotalErrAssistant", "总容错助手", "", 0, ""},
    {"actFltValidate", "过滤校验", "", 0, ""},
    {"mnuFltValidateBefore", "过滤前校验", "", 1, ""},
    {"mnuFltValidateFiltered", "被滤除注校验", "", 2, ""},
    {"mnuFltValidateSingle", "单注校验", "", 0, ""},
    {"mnuFltValidateHistory", "历史开奖校验", "", 3, ""},
    // without a menu entry
    {"actRandSelect", "自由选注", "Ctrl+Alt+R", 0, ""},
    {"actChipAssistant", "投注助手", "Ctrl+F1", 0, ""},
    {"actResultBbpe", "actResultBbpe", "Ctrl+Alt+Y", 0, ""},
    {"actResultBbpe2", "actResultBbpe2", "Ctrl+Alt+J", 0, ""},
};

// One top-level menu, written as a flat list that fillMenu turns into a tree.
struct MenuDef {
    // Object name of the menu. It also becomes the prefix of the names AddEntry gives to
    // re-captioned entries.
    const char* name;
    const char* caption;
    // Entries: an action name, "name|caption" where the menu shows another caption, "-" for a
    // separator, ">objectName|caption" opens a sub-menu and "<" closes it.
    std::initializer_list<const char*> entries;
};

// The order here is the order on the menu bar. A sub-menu that is opened and closed at once, such
// as mnuBuyFc, starts empty and gets its items later from BuildBuyMenu, which finds it by that
// object name.
const MenuDef kMenus[] = {
    {"mnuFile", "文件(&F)",
     {"actFileNewProj", "actFileLoadProj", "actFileSaveProj", "-", "actLoadResult", "actSaveResult", "-",
      "actFileExit"}},
    {"mnuUpdate", "在线更新(&U)",
     {"actDataDownloadKJ", "mnuDataRefreshIssue", "actDataSmartUpdate", "actDataLotRuleUpdate", "actDataHistoryDown",
      "actDataIssueDown", "-", "actSoftUpdate", "actConnTest"}},
    {"mnuResult", "投注结果(&R)",
     {"actPrint", "actQueryWinResult", "-", "actResultUnite", "actBatchFilter", "actBatBatFilter",
      "actFltCallback", "-", "actUnDo", "actReDo", "actLoadFltChip", "-", "actResultCodeStat", "mnuItem1",
      "actResultClear", "-", "actBuyOnline"}},
    {"mnuBuy", "购买彩票(&C)",
     {"actBuyDlt", ">mnuBuyZc|购买足彩", "<", ">mnuBuyFc|购买福彩", "<", ">mnuBuyTc|购买体彩", "<",
      ">mnuBuyKp|购买快频", "<", "-", "actRegUser", "actLogin", ">mnuMyAccount|我的帐户信息", "actUserInfo",
      "actAddMoney", "actTakeMoney", "actAccountDetails", "actChipRec", "<", "-", "actBuyLot", "actGuoGuan",
      "actBuyOnline|客户端代购"}},
    {"mnuData", "数据图表(&I)",
     {"actDataStatView", "mnuMediaStat", "-", "actDataBouns", "mnuMediaData", "-", "actDataStat"}},
    {"mnuSystem", "系统(&S)",
     {"actSysFilterDll", "actSysConfig", "actSysStatConfig", "-", "actMediaModal", "actMCompModal", "-",
      "mnuToolNotebook", "mnuToolCalc"}},
    {"mnuHelp", "使用帮助(&H)",
     {"actHelp", "-", "actHelpHomePage", "actHelpGuestBook", "actHelpBBS", "-", "mnuAbout"}},
};

// Drop-down of the bet side. The two entries with a "|" need the longer caption because the
// action's own text, "全部选择" or "全部清除", does not say what is selected or cleared.
const std::initializer_list<const char*> kChipMenu = {
    "actFileLoadProj", "actFileSaveProj", "-", "actCodeSmart", "actCodeRandom",
    "actCodeSelectAll|选择全部号码", "actCodeClearAll|清除全部号码", "-", "actCodeInput", "-",
    "actChipResultToFs"};

// Drop-down of the filter side, in the same entry syntax as the main menus. Its entries share
// their actions with the menu bar where both list them, as with actBatchFilter.
const std::initializer_list<const char*> kFilterMenu = {
    "actFileLoadFltSet", "actFileSaveFltSet", "mnuClearFilter", "-", "actBatchFilter", "actBatBatFilter", "-",
    "mnuTotalErrAssistant", "-", "mnuFltValidateBefore", "mnuFltValidateFiltered", "mnuFltValidateSingle",
    "mnuFltValidateHistory", "-", "actFltCallback", "-", "actSysFilterDll"};

// One tool bar button: its own object name, the action it triggers and a caption that may differ
// from the action's.
struct ToolDef {
    const char* name;
    const char* action;
    const char* caption;
};

// Shown from left to right in this order. The action column has to name an entry of kActions,
// because CreateToolBar uses the looked-up pointer directly.
const ToolDef kTools[] = {
    {"tbtnLogin", "actLogin", "会员登录"},
    {"tbtnBuyLot", "actBuyLot", "参与合买"},
    {"tbtnAddMoney", "actAddMoney", "帐户充值"},
    {"tbtnGuoGuan", "actGuoGuan", "过关统计"},
    {"tbtnQueryWin", "actQueryWinResult", "中奖查询"},
    {"tbtnDataBouns", "actDataBouns", "数据维护"},
    {"tbtnDataStatView", "actDataStatView", "统计图表"},
    {"tbtnExit", "actFileExit", " 退 出 "},
};

} // namespace

// Has to run before the menus, tool bar and layout are built, since they resolve names to the
// actions made here. The window owns the actions.
void TfrmMainBase::CreateActions() {
    for (const ActDef& d : kActions) {
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QString::fromUtf8(d.name));
        // The test looks at the first character, so an empty table string leaves the action
        // without a key sequence.
        if (*d.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        a->setData(d.tag);
        if (*d.hint) a->setStatusTip(QString::fromUtf8(d.hint));
        // Set even when empty, so a handler can read the property from an action of the table and
        // get a plain string.
        a->setProperty("Hint", QString::fromUtf8(d.hint));
        addAction(a); // shortcuts work also for actions without a menu entry
        actions_.insert(a->objectName(), a);
        // The name is copied into the lambda, so the dispatch depends on the name alone and the
        // handler can be bound or replaced later without touching this connection.
        connect(a, &QAction::triggered, this, [this, n = a->objectName()] { Trigger(n); });
    }
    // The captions of these two are kept by the program in scrambled form and shown by their handlers.
    Action("actResultBbpe")->setText(QString());
    // The table text of these two is just their object name, so it is blanked before it can be
    // seen; the shortcuts stay active.
    Action("actResultBbpe2")->setText(QString());
}

// Adds one action entry to a menu and returns what was added. A plain name puts the shared action
// itself into the menu, so text, shortcut and enabled state follow by themselves; a "|" leads to a
// separate entry that has to be wired up. An unknown name adds nothing and gives null.
QAction* TfrmMainBase::AddEntry(QMenu* menu, const QString& spec) {
    // For "actBuyOnline|客户端代购" this yields "actBuyOnline"; without a "|" the whole entry is the
    // name.
    const QString name = spec.section('|', 0, 0);
    QAction* target = Action(name);
    if (!target) return nullptr;
    if (!spec.contains('|')) {
        menu->addAction(target);
        return target;
    }
    // A menu entry with a caption of its own that runs the named action.
    auto* entry = new QAction(spec.section('|', 1), menu);
    // The menu name in front keeps the copy distinct from its target: actBuyOnline in mnuBuy
    // becomes "mnuBuy_actBuyOnline", so a search for the plain name still finds the real action.
    entry->setObjectName(menu->objectName() + "_" + name);
    // Triggering the target instead of calling Trigger directly keeps a single path to the
    // handler, whichever entry was clicked.
    connect(entry, &QAction::triggered, target, &QAction::trigger);
    // The copy is a QAction of its own and would otherwise stay enabled when the target is
    // switched off. Later changes are passed on; text and visibility are not.
    connect(target, &QAction::enabledChanged, entry, &QAction::setEnabled);
    menu->addAction(entry);
    return entry;
}

namespace {
// Walks the flat entry list and keeps a stack of open menus, so that new entries land in the
// innermost one. What a plain entry means is left to the add callback, which lets this stay a free
// function without access to the window.
void fillMenu(QMenu* root, std::initializer_list<const char*> entries,
              const std::function<void(QMenu*, const QString&)>& add) {
    // The root sits at the bottom of the stack, so last() is valid from the first entry on.
    QList<QMenu*> stack{root};
    for (const char* e : entries) {
        const QString s = QString::fromUtf8(e);
        if (s == "-") {
            stack.last()->addSeparator();
        } else if (s.startsWith('>')) {
            // ">mnuMyAccount|我的帐户信息" opens a sub-menu with the caption after the bar; the object
            // name is the part between ">" and the bar.
            QMenu* sub = stack.last()->addMenu(s.section('|', 1));
            sub->setObjectName(s.mid(1).section('|', 0, 0));
            stack.append(sub);
        } else if (s == "<") {
            // The root is never popped, so a surplus "<" has no effect and last() still has a menu
            // to return.
            if (stack.size() > 1) stack.removeLast();
        } else {
            add(stack.last(), s);
        }
    }
}
} // namespace

// Builds the menu bar first and the two pop-up menus after it, all through the same fillMenu and
// AddEntry path. It needs the finished actions.
void TfrmMainBase::CreateMenus() {
    auto add = [this](QMenu* m, const QString& s) { AddEntry(m, s); };
    for (const MenuDef& d : kMenus) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(d.caption));
        // Set before fillMenu, because AddEntry reads the menu's name when it names a re-captioned
        // entry; popChip_ and popFilter_ follow the same order.
        m->setObjectName(QString::fromUtf8(d.name));
        fillMenu(m, d.entries, add);
    }
    // The server search has its entry, kept hidden; nothing else starts it.
    Action("actConnTest")->setVisible(false);
    // The purchase menus of the four other games stay hidden until the settings give them items.
    for (const char* n : {"mnuBuyZc", "mnuBuyFc", "mnuBuyTc", "mnuBuyKp"}) {
        // A sub-menu is shown in its parent through its menuAction, so that is what has to be
        // hidden; BuildBuyMenu switches the same action back on.
        if (auto* m = findChild<QMenu*>(QString::fromLatin1(n))) m->menuAction()->setVisible(false);
    }
    // Made here but shown by the side buttons, so CreateLayout must not run until both pop-ups
    // exist.
    popChip_ = new QMenu(this);
    popChip_->setObjectName("popChip");
    fillMenu(popChip_, kChipMenu, add);
    popFilter_ = new QMenu(this);
    popFilter_->setObjectName("popFilter");
    fillMenu(popFilter_, kFilterMenu, add);
}

// Uses separate QToolButtons in place of the actions themselves, because the buttons carry shorter
// captions; click and enabled state are therefore connected by hand.
void TfrmMainBase::CreateToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("tbrMain"));
    bar->setObjectName("tbrMain");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolDef& t : kTools) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(t.name));
        QAction* a = Action(QString::fromLatin1(t.action));
        b->setText(QString::fromUtf8(t.caption));
        // The full action caption goes into the tool tip, as the button may show a shortened one:
        // "统计图表" on the button stands for "数据统计图表".
        b->setToolTip(a->text());
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::enabledChanged, b, &QToolButton::setEnabled);
        // An expanding empty widget in front of the exit button takes up the free width and pushes
        // that button to the right end, away from the others.
        if (QString::fromLatin1(t.action) == "actFileExit") {
            auto* spacer = new QWidget(bar);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            bar->addWidget(spacer);
        }
        bar->addWidget(b);
    }
}

// Stacks the online strip above a splitter with the bet, filter and result sides. It fills in the
// three area pointers, which other code can then use as parents for its content.
void TfrmMainBase::CreateLayout() {
    auto* central = new QWidget(this);
    central->setObjectName("pnlMain");
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(4);

    // Online strip: the advertising banner, the home-page button and the forum links.
    auto* top = new QWidget(central);
    top->setObjectName("pnlTop");
    v->addWidget(top);

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName("splMain");
    // Keeps a side from being dragged down to nothing; its minimum width is the limit instead.
    split->setChildrenCollapsible(false);

    // One side: its work area above, the run button and the drop-down of its menu below.
    auto makeSide = [&](const char* sideName, const char* areaName, const char* runName, const char* runCaption,
                        const char* runAction, const char* dropName, const char* dropCaption, QMenu* drop,
                        QWidget** area) {
        // A widget created with the splitter as parent is inserted into it at once, so the order
        // of the makeSide calls fixes both the position from left to right and the index used for
        // the stretch factors.
        auto* side = new QWidget(split);
        side->setObjectName(QString::fromLatin1(sideName));
        auto* sv = new QVBoxLayout(side);
        sv->setContentsMargins(0, 0, 0, 0);
        auto* frame = new QFrame(side);
        frame->setFrameShape(QFrame::StyledPanel);
        *area = frame;
        (*area)->setObjectName(QString::fromLatin1(areaName));
        // The area gets an empty layout here, so whatever is put into it later fills the frame to
        // its edge.
        auto* al = new QVBoxLayout(*area);
        al->setContentsMargins(0, 0, 0, 0);
        // Stretch 1 gives the spare height to the work area; the button row below keeps its
        // natural height.
        sv->addWidget(*area, 1);
        // The bet side needs its ball grid whole (its layout says how wide that is); the filter
        // side its condition rows, the result side a bet line and the paging buttons.
        if (QString::fromLatin1(sideName) == "pnlFltSide") side->setMinimumWidth(360);
        else if (!runName) side->setMinimumWidth(250);
        // A null runName marks a side without a button row. The result side takes this way out, so
        // its null captions, action and menu are never read.
        if (!runName) return side;
        auto* row = new QHBoxLayout;
        auto* dropBtn = new QToolButton(side);
        dropBtn->setObjectName(QString::fromLatin1(dropName));
        dropBtn->setText(QString::fromUtf8(dropCaption));
        dropBtn->setMenu(drop);
        // InstantPopup opens the menu on a plain press, since the button has no action of its own.
        dropBtn->setPopupMode(QToolButton::InstantPopup);
        dropBtn->setMinimumHeight(30);
        auto* run = new QPushButton(QString::fromUtf8(runCaption), side);
        run->setObjectName(QString::fromLatin1(runName));
        run->setMinimumHeight(30);
        QAction* a = Action(QString::fromLatin1(runAction));
        connect(run, &QPushButton::clicked, a, &QAction::trigger);
        // Disabling actChip or actFilter greys the big button as well, together with the menu
        // entry and the shortcut.
        connect(a, &QAction::enabledChanged, run, &QPushButton::setEnabled);
        row->addWidget(dropBtn);
        row->addStretch(1);
        row->addWidget(run);
        sv->addLayout(row);
        return side;
    };
    // F1 on a side opens that side's page.
    makeSide("pnlChipSide", "pnlChipArea", "btnChip", "投注 >>", "actChip", "btnChipMenu", "投注操作", popChip_,
             &pnlChipArea_)
        ->setProperty("HelpContext", help::BetSide);
    makeSide("pnlFltSide", "pnlFltArea", "btnFilter", "过滤 >>", "actFilter", "btnFltMenu", "过滤操作",
             popFilter_, &pnlFltArea_)
        ->setProperty("HelpContext", help::FilterSide);
    QWidget* resultSide = makeSide("pnlResultSide", "pnlResultArea", nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, &pnlResultArea_);
    // Property of the side widget as a whole, set after makeSide returned it; the other two sides
    // do the same in one chained call.
    resultSide->setProperty("HelpContext", help::ResultSide);
    // Called once the strip and the result side exist, because it receives both as parents to
    // build on.
    CreateOnlinePanels(top, resultSide);
    // Indexes 0, 1 and 2 are the bet, filter and result sides in creation order. With 4, 4 and 3
    // the two working sides are favoured over the result list when width is shared out.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 3);
    v->addWidget(split, 1);
    setCentralWidget(central);
}

// Creates the labels that the rest of the window writes to, so it has to run before
// BindBuyActions, which sets stpUserID_.
void TfrmMainBase::CreateStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName("stbMain");
    stpInfo_ = new QLabel(QStringLiteral("就绪"), sb);
    stpInfo_->setObjectName("stpInfo");
    stpInfo_->setMinimumWidth(120);
    prgShare_ = new QProgressBar(sb);
    prgShare_->setObjectName("prgShare");
    prgShare_->setMaximumWidth(160);
    // Hidden from the start, so it takes no room until some job shows it.
    prgShare_->setVisible(false);
    stpChip_ = new QLabel(sb);
    stpChip_->setObjectName("stpChip");
    stpUserID_ = new QLabel(sb);
    stpUserID_->setObjectName("stpUserID");
    stpTime_ = new QLabel(sb);
    stpTime_->setObjectName("stpTime");
    sb->addWidget(stpInfo_);
    sb->addWidget(prgShare_);
    // The stretch gives this label the free width in the middle.
    sb->addWidget(stpChip_, 1);
    // Permanent widgets sit at the right and are not covered by temporary messages such as the
    // status tips made from hints; the labels added with addWidget are.
    sb->addPermanentWidget(stpUserID_);
    sb->addPermanentWidget(stpTime_);
    clock_ = new QTimer(this);
    clock_->setObjectName("tmrClock");
    // "H" prints the hour without a leading zero, so five past nine reads 9:05:00.
    auto tick = [this] { stpTime_->setText(QDateTime::currentDateTime().toString("yyyy-MM-dd H:mm:ss")); };
    connect(clock_, &QTimer::timeout, this, tick);
    // Called once by hand, as the timer first fires after a second and the label would be blank
    // until then.
    tick();
    clock_->start(1000);
}

} // namespace dv
