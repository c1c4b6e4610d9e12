/*
 * Builds the bet side as a column of controls: an issue box, two number-entry tabs, four method
 * tabs and a label naming the method in force. FillChip collects this state into a project through
 * GetCompoundText, GetChipMethod and GetChipSetting, and ShowChip runs the same path backwards.
 * The Chinese method names and the ":" and "-" separators are the common format of both
 * directions, so they must change together. Changes to the method controls arrive in rdbPTDTClick,
 * which sets enabling, label and ProjModified; m_Updating silences it while ShowChip is writing.
 * CurIssue, CurChipText, CurTZFile and ProjModified live outside the class and are shared with the
 * rest of the program.
 */
#include "TfraBetPage.h"

#include "TfraBitChip.h"
#include "TfraLotFsChip.h"
#include "TfrmCoolImmit.h"
#include "TfrmFZDJSet.h"
#include "TfrmWHDJSet.h"
#include "TfrmSelectBall.h"
#include "unt_AChipFunc.h"
#include "unt_Chip_Base.h"
#include "unt_ExtIniFile.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Returns the pointer it was given, with its own type, so a control can be created, named and
// stored in one expression. Names are read as Latin-1 and must stay plain ASCII.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The item equal to current is preselected. indexOf gives -1 for a text not in the list, and max
// turns that into 0, the first item.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& current) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setCurrentIndex(std::max(0, int(items.indexOf(current))));
    return c;
}

// Selects the item with exactly this text; other texts leave the combo as it is.
void selectText(QComboBox* c, const QString& text) {
    const int i = c->findText(text, Qt::MatchExactly);
    if (i >= 0) c->setCurrentIndex(i);
}

QPushButton* dotButton(QWidget* parent, const char* name) {
    auto* b = named(new QPushButton(QStringLiteral("..."), parent), name);
    b->setFixedWidth(32);
    // Keeps the Enter key in a surrounding dialog from pressing this button.
    b->setAutoDefault(false);
    return b;
}

// The part before the "+" of a compound, trimmed: "01 02 03+04" gives "01 02 03". A text without
// "+" counts as front numbers altogether.
QString frontOf(const QString& compound) {
    const qsizetype plus = compound.indexOf(u'+');
    return (plus < 0 ? compound : compound.left(plus)).trimmed();
}

} // namespace

TfraBetPage::TfraBetPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraBetPage"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);

    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(new QLabel(QStringLiteral("彩票期号："), this));
    cbxIssue = named(new QComboBox(this), "cbxIssue");
    cbxIssue->setMinimumWidth(100);
    issueRow->addWidget(cbxIssue);
    lblIssueTime = named(new QLabel(this), "lblIssueTime");
    issueRow->addWidget(lblIssueTime, 1);
    lay->addLayout(issueRow);

    pageCode = named(new QTabWidget(this), "pageCode");
    auto* std = new QWidget(pageCode);
    auto* sl = new QVBoxLayout(std);
    sl->setContentsMargins(2, 2, 2, 2);
    fraChip = named(new TfraLotFsChip(std), "fraChip");
    sl->addWidget(fraChip);
    auto* mulRow = new QHBoxLayout;
    mulRow->addWidget(new QLabel(QStringLiteral("倍数："), std));
    QStringList muls;
    for (int i = 1; i <= 9; ++i) muls << QString::number(i);
    // From here on the index is no longer tied to the value: "0" has index 9 and "15" index 10.
    // Read the multiplier from the item's text.
    muls << "0" << "15" << "20" << "25" << "30";
    cbxChipMul2 = combo(std, "cbxChipMul2", muls, "1");
    mulRow->addWidget(cbxChipMul2);
    mulRow->addStretch(1);
    btnFsDaiGou = named(new QPushButton(QStringLiteral("复式代购"), std), "btnFsDaiGou");
    btnFsDaiGou->hide();
    mulRow->addWidget(btnFsDaiGou);
    sl->addLayout(mulRow);
    pageCode->addTab(std, QStringLiteral("标准选号"));
    fraBitChip = named(new TfraBitChip(pageCode), "fraBitChip");
    pageCode->addTab(fraBitChip, QStringLiteral("位势选号"));
    lay->addWidget(pageCode, 1);
    // Adding the first tab to an empty tab widget emits currentChanged. Connecting after both tabs
    // are in keeps codePageChanged quiet during construction.
    connect(pageCode, &QTabWidget::currentChanged, this, [this] { emit codePageChanged(); });

    pageChipMode = named(new QTabWidget(this), "pageChipMode");
    pageChipMode->addTab(BuildDanTuoPage(), QStringLiteral("胆拖"));
    pageChipMode->addTab(BuildShrinkPage(), QStringLiteral("缩水"));
    pageChipMode->addTab(BuildImmitPage(), QStringLiteral("注水"));
    pageChipMode->addTab(BuildFullPage(), QStringLiteral("全排"));
    lay->addWidget(pageChipMode);
    // Connected after the four addTab calls for the same reason. An earlier signal would run
    // rdbPTDTClick before lblChipMod, created just below, exists.
    connect(pageChipMode, &QTabWidget::currentChanged, this, &TfraBetPage::rdbPTDTClick);

    lblChipMod = named(new QLabel(this), "lblChipMod");
    lblChipMod->setStyleSheet(QStringLiteral("QLabel{color:#b00000;font-weight:bold;}"));
    lay->addWidget(lblChipMod);

    connect(cbxIssue, &QComboBox::currentTextChanged, this, &TfraBetPage::cbxIssueChange);
    // Both banker buttons share one handler; the tag tells it which edit to fill, 0 for edtPTDT
    // and 1 for edtJDSS.
    connect(btnPTDT, &QPushButton::clicked, this, [this] { btnPTDTClick(0); });
    connect(btnJDSS, &QPushButton::clicked, this, [this] { btnPTDTClick(1); });
    connect(btnFZDJ, &QPushButton::clicked, this, &TfraBetPage::btnFZDJClick);
    connect(btnWHDJ, &QPushButton::clicked, this, &TfraBetPage::btnWHDJClick);
    connect(btnCoolImmit, &QPushButton::clicked, this, &TfraBetPage::btnCoolImmitClick);
    // Takes the radio buttons that exist below this widget now, so the method pages must be built
    // first. Switching between two buttons toggles both, and the handler then runs twice, which
    // does no harm because it recomputes everything from the controls.
    for (QRadioButton* r : findChildren<QRadioButton*>()) connect(r, &QRadioButton::toggled, this, &TfraBetPage::rdbPTDTClick);
    for (QComboBox* c : {cbxBZSS, cbxFSSS, cbxFSSSCount, cbxShotMin, cbxShotMax})
        connect(c, &QComboBox::currentIndexChanged, this, &TfraBetPage::rdbPTDTClick);
    connect(chkJDSS, &QCheckBox::toggled, this, &TfraBetPage::rdbPTDTClick);
    // Brings label and enabling in line with the defaults set by the page builders. It also leaves
    // ProjModified true after construction.
    rdbPTDTClick();
}

// The page is created with this widget as parent; addTab in the constructor then takes it over.
// The same holds for the other three builders.
QWidget* TfraBetPage::BuildDanTuoPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // The control parameters are references to the member pointers, so one call creates a line's
    // three controls and stores them in the class. Captions are decoded as UTF-8.
    auto row = [&](int r, QRadioButton*& rdb, const char* rname, const char* caption, QLineEdit*& edt,
                   const char* ename, QPushButton*& btn, const char* bname) {
        rdb = named(new QRadioButton(QString::fromUtf8(caption), page), rname);
        edt = named(new QLineEdit(page), ename);
        btn = dotButton(page, bname);
        g->addWidget(rdb, r, 0);
        g->addWidget(edt, r, 1);
        g->addWidget(btn, r, 2);
    };
    row(0, rdbPTDT, "rdbPTDT", "普通胆拖", edtPTDT, "edtPTDT", btnPTDT, "btnPTDT");
    row(1, rdbFZDJ, "rdbFZDJ", "分组叠加", edtFZDJ, "edtFZDJ", btnFZDJ, "btnFZDJ");
    row(2, rdbWHDJ, "rdbWHDJ", "尾号叠加", edtWHDJ, "edtWHDJ", btnWHDJ, "btnWHDJ");
    edtPTDT->setPlaceholderText(QStringLiteral("胆码"));
    // Radio buttons exclude each other among children of the same parent, so each method page
    // keeps its own choice. A default is needed here for GetChipMethod to find a checked button.
    rdbPTDT->setChecked(true);
    return page;
}

// The item texts of these lists are also the text saved in a project. ShowChip looks them up by
// exact match, so rewording an item makes older projects leave that list unchanged.
QWidget* TfraBetPage::BuildShrinkPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    rdbBZSS = named(new QRadioButton(QStringLiteral("标准缩水"), page), "rdbBZSS");
    cbxBZSS = combo(page, "cbxBZSS",
                    {"中6保6", "中6保5", "中6保4", "中5保4", "中5保3", "中4保4", "中4保3", "中3保3", "中3保2", "中2保2"},
                    "中5保4");
    rdbFSSS = named(new QRadioButton(QStringLiteral("复式缩水"), page), "rdbFSSS");
    cbxFSSS = combo(page, "cbxFSSS",
                    {"中7保6", "中7保5", "中7保4", "中6保6", "中6保5", "中6保4", "中5保5", "中5保4", "中5保3",
                     "中4保4", "中4保3", "中3保3", "中3保2", "中2保2"},
                    "中5保4");
    cbxFSSSCount = combo(page, "cbxFSSSCount", {"复6式", "复7式", "复8式"}, "复6式");
    // Belongs to both shrink methods: GetChipSetting appends the bankers to either of them when
    // this is ticked.
    chkJDSS = named(new QCheckBox(QStringLiteral("加胆缩水"), page), "chkJDSS");
    edtJDSS = named(new QLineEdit(page), "edtJDSS");
    btnJDSS = dotButton(page, "btnJDSS");
    g->addWidget(rdbBZSS, 0, 0);
    g->addWidget(cbxBZSS, 0, 1);
    g->addWidget(rdbFSSS, 1, 0);
    g->addWidget(cbxFSSS, 1, 1);
    g->addWidget(cbxFSSSCount, 1, 2);
    g->addWidget(chkJDSS, 2, 0);
    g->addWidget(edtJDSS, 2, 1);
    g->addWidget(btnJDSS, 2, 2);
    rdbBZSS->setChecked(true);
    return page;
}

QWidget* TfraBetPage::BuildImmitPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    QStringList hits;
    // Seven items, "0" to "6", so text and index agree; the defaults below select 2 and 5.
    for (int i = 0; i <= 6; ++i) hits << QString::number(i);
    rdbStdImmit = named(new QRadioButton(QStringLiteral("标准注水"), page), "rdbStdImmit");
    cbxShotMin = combo(page, "cbxShotMin", hits, "2");
    cbxShotMax = combo(page, "cbxShotMax", hits, "5");
    auto* range = new QHBoxLayout;
    range->addWidget(cbxShotMin);
    range->addWidget(new QLabel(QStringLiteral("≤复式猜中≤"), page));
    range->addWidget(cbxShotMax);
    range->addStretch(1);
    rdbCoolImmit = named(new QRadioButton(QStringLiteral("冷号注水"), page), "rdbCoolImmit");
    edtCoolImmit = named(new QLineEdit(page), "edtCoolImmit");
    btnCoolImmit = dotButton(page, "btnCoolImmit");
    g->addWidget(rdbStdImmit, 0, 0);
    g->addLayout(range, 0, 1, 1, 2);
    g->addWidget(rdbCoolImmit, 1, 0);
    g->addWidget(edtCoolImmit, 1, 1);
    g->addWidget(btnCoolImmit, 1, 2);
    rdbCoolImmit->setChecked(true);
    return page;
}

QWidget* TfraBetPage::BuildFullPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    rdbQPL = named(new QRadioButton(QStringLiteral("全排组合 （中5保5）"), page), "rdbQPL");
    rdbQPL->setChecked(true);
    v->addWidget(rdbQPL);
    v->addStretch(1);
    return page;
}

// The two frames receive CurIssue as it stands before the refresh. The last call then fills the
// issue list and sets CurIssue from the chosen entry.
void TfraBetPage::InitPanels() {
    fraChip->InitFrame(CurIssue);
    fraBitChip->InitFrame(CurIssue);
    mnuDataRefreshIssueClick();
}

// The index follows the order of addTab in the constructor: 0 is the ball grid, 1 the positional
// entry. FillChip stores the same number as SelectMode, so the tabs cannot be reordered freely.
bool TfraBetPage::IsPositional() const { return pageCode->currentIndex() == 1; }
bool TfraBetPage::IsShrinkPage() const { return pageChipMode->currentIndex() == 1; }

// The compound in one format whichever tab is open. The grid supplies it directly, while the
// positional groups are converted; if that conversion throws, the result is empty.
QString TfraBetPage::GetCompoundText() const {
    if (!IsPositional()) return fraChip->GetChipText();
    QString text;
    try {
        TAChipFunc::GroupsToChipStr(fraBitChip->GetChipText(), text);
    } catch (const EConvertError&) {
        text.clear(); // the project's check reports the unusable compound
    }
    return text;
}

// The text must be in the format of the open tab: the comma-joined groups for positional entry,
// otherwise the compound. Switch the tab before calling this, as ShowChip does.
bool TfraBetPage::SetCompoundText(const QString& text) {
    if (IsPositional()) return fraBitChip->SetChipText(text);
    return fraChip->SetChipText(text);
}

// Differs from GetCompoundText on the positional tab, where it returns the raw groups, commas
// included, with no conversion.
QString TfraBetPage::GetSelectionText() const {
    return IsPositional() ? fraBitChip->GetChipText() : fraChip->GetChipText();
}

// The open tab is tested first, then its radio buttons; choices on hidden tabs do not count. These
// strings are saved with the project and compared literally elsewhere, so they are keys and not
// captions: the last tab reads "全排" but yields "全排列".
QString TfraBetPage::GetChipMethod() const {
    switch (pageChipMode->currentIndex()) {
    case 0:
        if (rdbPTDT->isChecked()) return QStringLiteral("普通胆拖");
        if (rdbFZDJ->isChecked()) return QStringLiteral("分组叠加");
        if (rdbWHDJ->isChecked()) return QStringLiteral("尾号叠加");
        break;
    case 1:
        if (rdbBZSS->isChecked()) return QStringLiteral("标准缩水");
        if (rdbFSSS->isChecked()) return QStringLiteral("复式缩水");
        break;
    case 2:
        if (rdbStdImmit->isChecked()) return QStringLiteral("标准注水");
        if (rdbCoolImmit->isChecked()) return QStringLiteral("冷号注水");
        break;
    case 3:
        if (rdbQPL->isChecked()) return QStringLiteral("全排列");
        break;
    }
    // Reached when the open page has no checked button or no tab is current; the plain banker
    // method then stands in.
    return QStringLiteral("普通胆拖");
}

// Examples of the results: "中5保4:03 08" for the standard shrink with bankers, "中5保4:复6式:03 08" for
// the compound shrink, "2-5" for the standard immit. The full permutation has no setting and ends
// at the empty string.
QString TfraBetPage::GetChipSetting() const {
    const QString m = GetChipMethod();
    // The colon is written even when the edit is empty. ShowChip counts the parts, so the tick
    // survives saving without any banker typed.
    const QString bankers = chkJDSS->isChecked() ? u':' + edtJDSS->text() : QString();
    if (m == u"普通胆拖") return edtPTDT->text();
    if (m == u"分组叠加") return edtFZDJ->text().trimmed();
    if (m == u"尾号叠加") return edtWHDJ->text();
    if (m == u"标准缩水") return cbxBZSS->currentText() + bankers;
    if (m == u"复式缩水") return cbxFSSS->currentText() + u':' + cbxFSSSCount->currentText() + bankers;
    if (m == u"标准注水") return cbxShotMin->currentText() + u'-' + cbxShotMax->currentText();
    if (m == u"冷号注水") return edtCoolImmit->text();
    return QString();
}

// Starts from a reset project, so every field this page does not set has its reset value. The
// result is that of CheckSetting; the fields stay filled even when it is false.
bool TfraBetPage::FillChip(TChipBase& chip) {
    chip.Reset();
    chip.Issue = cbxIssue->currentText();
    chip.SelectMode = pageCode->currentIndex();
    CurChipText = GetCompoundText();
    chip.ChipText = CurChipText;
    // Positional groups cannot be rebuilt from the compound, so they are saved as well and
    // ShowChip restores from them.
    if (chip.SelectMode == 1) chip.PosSelect = GetSelectionText();
    chip.ResultFile = CurTZFile;
    chip.ChipMethod = GetChipMethod();
    chip.ChipSetting = GetChipSetting();
    return chip.CheckSetting();
}

bool TfraBetPage::ShowChip(const TChipBase& chip) {
    // Setting the controls below emits their signals. The flag makes rdbPTDTClick return at once,
    // so it does not run on half-loaded state; codePageChanged does not look at it and is still
    // emitted if the tab changes.
    m_Updating = true;
    // Comes before SetCompoundText, which picks its target by the open tab. Any mode other than 1
    // opens the grid.
    pageCode->setCurrentIndex(chip.SelectMode == 1 ? 1 : 0);
    CurChipText = chip.ChipText;
    SetCompoundText(chip.SelectMode == 1 ? chip.PosSelect : chip.ChipText);
    // An issue the list does not hold (saved while the draw history could not be read, or from
    // another history) keeps the issue shown: an empty box would leave the program without one.
    const int issue = cbxIssue->findText(chip.Issue, Qt::MatchExactly);
    if (issue >= 0) cbxIssue->setCurrentIndex(issue);
    // Called outright because setCurrentIndex emits nothing when the issue is already the selected
    // one, and CurIssue and the end date must be right in that case too.
    cbxIssueChange();

    const QString& m = chip.ChipMethod;
    const QString& s = chip.ChipSetting;
    if (m == u"普通胆拖" || m == u"分组叠加" || m == u"尾号叠加") {
        pageChipMode->setCurrentIndex(0);
        QRadioButton* r = m == u"普通胆拖" ? rdbPTDT : m == u"分组叠加" ? rdbFZDJ : rdbWHDJ;
        QLineEdit* e = m == u"普通胆拖" ? edtPTDT : m == u"分组叠加" ? edtFZDJ : edtWHDJ;
        r->setChecked(true);
        e->setText(s);
    } else if (m == u"标准注水") {
        pageChipMode->setCurrentIndex(2);
        rdbStdImmit->setChecked(true);
        const qsizetype dash = s.indexOf(u'-');
        // For "2-5" the dash is at 1, giving "2" and "5". A text without a dash sets the lower
        // bound and leaves the upper one as it was.
        selectText(cbxShotMin, dash < 0 ? s : s.left(dash));
        if (dash >= 0) selectText(cbxShotMax, s.mid(dash + 1, 2));
    } else if (m == u"冷号注水") {
        pageChipMode->setCurrentIndex(2);
        rdbCoolImmit->setChecked(true);
        edtCoolImmit->setText(s);
    } else if (m == u"全排列") {
        pageChipMode->setCurrentIndex(3);
        rdbQPL->setChecked(true);
    } else {
        // Takes each method name not matched above, unknown ones included. Anything but "标准缩水" is
        // then shown as the compound shrink.
        pageChipMode->setCurrentIndex(1);
        const QStringList parts = s.split(u':');
        if (m == u"标准缩水") {
            rdbBZSS->setChecked(true);
            selectText(cbxBZSS, parts.value(0));
            // Two parts, as in "中5保4:03 08", mean that bankers were ticked.
            chkJDSS->setChecked(parts.size() > 1);
            if (parts.size() > 1) edtJDSS->setText(parts.value(1));
        } else {
            rdbFSSS->setChecked(true);
            selectText(cbxFSSS, parts.value(0));
            selectText(cbxFSSSCount, parts.value(1));
            // This method has one part more, so bankers are the third: "中5保4:复6式:03 08". value()
            // yields an empty string for a missing part, which selectText ignores.
            chkJDSS->setChecked(parts.size() > 2);
            if (parts.size() > 2) edtJDSS->setText(parts.value(2));
        }
    }
    m_Updating = false;
    // One pass over the finished state, after the flag is down. It sets ProjModified and emits
    // modified, so a caller that wants a loaded project to count as unchanged must reset the flag
    // afterwards.
    rdbPTDTClick();
    return true;
}

void TfraBetPage::mnuDataRefreshIssueClick() {
    // Without a settings file the default is the same as for a missing key: true.
    const bool all = IniFile ? IniFile->ReadBool(QStringLiteral("SYSTEM"), QStringLiteral("chkShowExceed"), true) : true;
    const QStringList issues = TLotIssueOne::GetIssueList(all).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    {
        // clear and addItems would each move the selection and run cbxIssueChange on passing
        // values. Signals are held back within this block and the handler is called once after it.
        QSignalBlocker block(cbxIssue);
        cbxIssue->clear();
        cbxIssue->addItems(issues);
        const int today = cbxIssue->findText(TLotIssueOne::GetIssueByDate(TLotIssue::Today()), Qt::MatchExactly);
        // Today's issue if listed, else the first entry, else -1 for an empty list.
        cbxIssue->setCurrentIndex(today >= 0 ? today : (issues.isEmpty() ? -1 : 0));
    }
    cbxIssueChange();
}

void TfraBetPage::cbxIssueChange() {
    CurIssue = cbxIssue->currentText().trimmed();
    // An empty box still empties CurIssue; only the lookup of the end time is skipped.
    if (CurIssue.isEmpty()) return;
    const QDateTime end = TLotIssueOne::GetIssueEndTime(CurIssue);
    lblIssueTime->setText(end.isValid() ? end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 截止") : QString());
}

// "(中5保5)": every bet of the compound is made, so five hits in front are five in one bet.
QString TfraBetPage::FullGuarantee() {
    // A front count of 5 gives "(中5保5)". Until LotteryInfo holds a positive count, 5 is used.
    return QStringLiteral("(中%1保%1)").arg(LotteryInfo.FrontCount > 0 ? LotteryInfo.FrontCount : 5);
}

// Works on the open page only; the others are brought up to date when their tab is opened, since
// currentChanged leads here too.
void TfraBetPage::rdbPTDTClick() {
    if (m_Updating) return;
    QString text;
    const QString method = GetChipMethod();
    switch (pageChipMode->currentIndex()) {
    case 0:
        edtPTDT->setEnabled(rdbPTDT->isChecked());
        edtFZDJ->setEnabled(rdbFZDJ->isChecked());
        edtWHDJ->setEnabled(rdbWHDJ->isChecked());
        text = method + FullGuarantee();
        break;
    case 1:
        cbxBZSS->setEnabled(rdbBZSS->isChecked());
        cbxFSSS->setEnabled(rdbFSSS->isChecked());
        cbxFSSSCount->setEnabled(rdbFSSS->isChecked());
        edtJDSS->setEnabled(chkJDSS->isChecked());
        // The shrink methods show the guarantee chosen in their list, for example "标准缩水(中5保4)",
        // where the other pages use FullGuarantee.
        text = method + u'(' + (method == u"标准缩水" ? cbxBZSS->currentText() : cbxFSSS->currentText()) + u')';
        break;
    case 2:
        cbxShotMin->setEnabled(rdbStdImmit->isChecked());
        cbxShotMax->setEnabled(rdbStdImmit->isChecked());
        edtCoolImmit->setEnabled(rdbCoolImmit->isChecked());
        text = method + FullGuarantee();
        break;
    default:
        text = method + FullGuarantee();
        break;
    }
    lblChipMod->setText(text);
    ProjModified = true;
    emit modified();
}

// Fills the chosen edit only when the dialog is accepted. Unlike the three handlers after it, it
// leaves the radio buttons and the check box as they are.
void TfraBetPage::btnPTDTClick(int tag) {
    TfrmSelectBall dlg(this);
    dlg.setWindowTitle(QStringLiteral("选择红球胆码"));
    dlg.SetZone(0);
    // A bet has five front numbers: with five bankers nothing is left to drag.
    dlg.SetMaxSelect(std::max(1, (LotteryInfo.FrontCount > 0 ? LotteryInfo.FrontCount : 5) - 1));
    QLineEdit* edit = tag == 0 ? edtPTDT : edtJDSS;
    dlg.SetEnabledBalls(frontOf(GetCompoundText()), tag == 0);
    dlg.SetSelected(edit->text());
    if (TModalSeam::Exec(&dlg) == QDialog::Accepted) edit->setText(dlg.GetSelected());
}

void TfraBetPage::btnFZDJClick() {
    TfrmFZDJSet dlg(this);
    dlg.fraChip->SetFrontEnabled(fraChip->GetFrontText(), true);
    // The edit keeps the conditions on one line separated by ";", while the dialog works with one
    // per line: "a;b" goes in as two lines and comes back as "a;b".
    dlg.SetConditionText(QString(edtFZDJ->text()).replace(u';', QStringLiteral("\r\n")), true);
    TModalSeam::Exec(&dlg);
    // The outcome is read from Cancelled, not from the value Exec returns; a cancelled dialog
    // leaves edit and method untouched.
    if (dlg.Cancelled) return;
    edtFZDJ->setText(dlg.GetConditionText().replace(QStringLiteral("\r\n"), QStringLiteral(";")));
    rdbFZDJ->setChecked(true);
}

// Same exchange as in btnFZDJClick, with ";" standing for line ends, but this dialog gets no front
// numbers.
void TfraBetPage::btnWHDJClick() {
    TfrmWHDJSet dlg(this);
    dlg.SetConditionText(QString(edtWHDJ->text()).replace(u';', QStringLiteral("\r\n")), true);
    TModalSeam::Exec(&dlg);
    if (dlg.Cancelled) return;
    edtWHDJ->setText(dlg.GetConditionText().replace(QStringLiteral("\r\n"), QStringLiteral(";")));
    rdbWHDJ->setChecked(true);
}

void TfraBetPage::btnCoolImmitClick() {
    // Refreshes the shared compound from the controls first, because the dialog is set up from it.
    // The text itself passes in and out without any change of separators.
    CurChipText = GetCompoundText();
    TfrmCoolImmit dlg(this);
    dlg.SetEnabledCodes(CurChipText, false);
    dlg.SetText(edtCoolImmit->text());
    TModalSeam::Exec(&dlg);
    if (dlg.Cancelled) return;
    edtCoolImmit->setText(dlg.GetText());
    rdbCoolImmit->setChecked(true);
}

} // namespace dv
