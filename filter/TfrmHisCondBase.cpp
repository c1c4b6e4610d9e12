/*
 * Lets the user tick past draws or imported bets and generates filter conditions from them; the
 * derived forms add their own parameter rows and generator call. InstallServices registers a
 * handler for each form code, which runs RunHisCondForm: create the form, pass the initial text,
 * show it modally, return ResultText. Inside the form, btnCreateFltClick gathers the ticked draws
 * into SelectedDraws, then calls BuildConditions, which reads that member and the parameter
 * controls. The generated lines collect in lstFilter until the user accepts, so several runs with
 * different settings can be combined into one result.
 */
#include "TfrmHisCondBase.h"
#include "unt_IssueBoxes.h"

#include "TfrmFltBase.h"
#include "dv_plugin.h"
#include "unt_AChipFunc_Base.h"
#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_Filter_Dll.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_SsqShare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Returns the widget with its concrete type, so creating, naming and assigning fit in one
// expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A settings file that raises EFileError yields the default, so the window still opens.
int SettingInt(const QString& section, const QString& key, int def) {
    try {
        return TExtIniFile::AppSettings()->ReadInteger(section, key, def);
    } catch (const EFileError&) {
        return def;
    }
}

QString SettingText(const QString& section, const QString& key, const QString& def) {
    try {
        return TExtIniFile::AppSettings()->ReadString(section, key, def);
    } catch (const EFileError&) {
        return def;
    }
}

} // namespace

TfrmHisCondBase::TfrmHisCondBase(QWidget* parent) : TfrmFileBase(parent) {
    setWindowTitle(QStringLiteral("历史过滤条件生成"));
    // Most widgets below are created without a parent. They get one, and with it an owner, when
    // their layout is attached to this window or to one of its pages.
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* left = new QVBoxLayout;
    top->addLayout(left, 3);
    grpParams = named(new QGroupBox(QStringLiteral("参数设置(&G)")), "grpParams");
    // The derived constructors fill this grid through AddParamRow, which works because the base
    // constructor has finished by then.
    paramLayout = new QGridLayout(grpParams);
    left->addWidget(grpParams);

    pageChip = named(new QTabWidget, "pageChip");
    auto* hisPage = new QWidget;
    auto* hl = new QVBoxLayout(hisPage);
    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(new QLabel(QStringLiteral("期号：")));
    cbxIssueMin = named(new QComboBox, "cbxIssueMin");
    cbxIssueMax = named(new QComboBox, "cbxIssueMax");
    btnQuery = named(new QPushButton(QStringLiteral("刷新")), "btnQuery");
    issueRow->addWidget(cbxIssueMin);
    issueRow->addWidget(new QLabel(QStringLiteral("-")));
    issueRow->addWidget(cbxIssueMax);
    issueRow->addWidget(btnQuery);
    hl->addLayout(issueRow);
    lvwRec = named(new QTreeWidget, "lvwRec");
    lvwRec->setHeaderLabels({QStringLiteral("期号"), QStringLiteral("开奖号码")});
    lvwRec->setRootIsDecorated(false);
    hl->addWidget(lvwRec);
    // The order of the two tabs matters: SetChecks and GetSelectedDraws take index 0 as the
    // history list and index 1 as the list of given bets.
    pageChip->addTab(hisPage, QStringLiteral("历史开奖号码"));

    auto* chipPage = new QWidget;
    auto* cl = new QVBoxLayout(chipPage);
    lstChip = named(new QListWidget, "lstChip");
    cl->addWidget(lstChip);
    auto* chipRow = new QHBoxLayout;
    lblChipListInfo = named(new QLabel(QStringLiteral("0/0")), "lblChipListInfo");
    btnDeleteChip = named(new QPushButton(QStringLiteral("删除")), "btnDeleteChip");
    btnClearChip = named(new QPushButton(QStringLiteral("清空")), "btnClearChip");
    btnLoadChip = named(new QPushButton(QStringLiteral("导入")), "btnLoadChip");
    chipRow->addWidget(lblChipListInfo);
    chipRow->addStretch();
    chipRow->addWidget(btnDeleteChip);
    chipRow->addWidget(btnClearChip);
    chipRow->addWidget(btnLoadChip);
    cl->addLayout(chipRow);
    pageChip->addTab(chipPage, QStringLiteral("指定开奖号码"));
    left->addWidget(pageChip, 1);

    auto* checkRow = new QHBoxLayout;
    btnRevCheck = named(new QPushButton(QStringLiteral("反选")), "btnRevCheck");
    btnCheckAll = named(new QPushButton(QStringLiteral("全选")), "btnCheckAll");
    btnUnCheckAll = named(new QPushButton(QStringLiteral("全清")), "btnUnCheckAll");
    btnCreateFlt = named(new QPushButton(QStringLiteral("生成过滤条件 =>")), "btnCreateFlt");
    checkRow->addWidget(btnRevCheck);
    checkRow->addWidget(btnCheckAll);
    checkRow->addWidget(btnUnCheckAll);
    checkRow->addStretch();
    checkRow->addWidget(btnCreateFlt);
    left->addLayout(checkRow);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 2);
    right->addWidget(new QLabel(QStringLiteral("过滤条件生成结果：")));
    lstFilter = named(new QListWidget, "lstFilter");
    right->addWidget(lstFilter, 1);
    btnClearFlt = named(new QPushButton(QStringLiteral("清空")), "btnClearFlt");
    right->addWidget(btnClearFlt, 0, Qt::AlignRight);

    auto* bottom = new QHBoxLayout;
    chkIsDelRepeatFlt = named(new QCheckBox(QStringLiteral("按[确定]返回时删除重复的过滤条件")), "chkIsDelRepeatFlt");
    chkIsDelRepeatFlt->setChecked(true);
    btnOK = named(new QPushButton(QStringLiteral("确定(&O)")), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(&C)")), "btnCancel");
    btnHelp = named(new QPushButton(QStringLiteral("帮助(&H)")), "btnHelp");
    bottom->addWidget(chkIsDelRepeatFlt);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnHelp);
    root->addLayout(bottom);

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    // The argument is the mode of SetChecks: 0 ticks, 1 unticks, 2 inverts.
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { SetChecks(0); });
    connect(btnUnCheckAll, &QPushButton::clicked, this, [this] { SetChecks(1); });
    connect(btnRevCheck, &QPushButton::clicked, this, [this] { SetChecks(2); });
    connect(btnCreateFlt, &QPushButton::clicked, this, [this] { btnCreateFltClick(); });
    connect(btnClearFlt, &QPushButton::clicked, lstFilter, &QListWidget::clear);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { TShareFunc::ShowHelpTopic(HelpFile, HelpContext); });
    connect(btnDeleteChip, &QPushButton::clicked, this, [this] {
        // With no current item this deletes a null pointer, which does nothing. Deleting an item
        // also takes it out of the list, and the label is written afterwards so that it shows the
        // new count.
        delete lstChip->currentItem();
        UpdateChipInfo();
    });
    connect(btnClearChip, &QPushButton::clicked, this, [this] {
        lstChip->clear();
        UpdateChipInfo();
    });
    connect(btnLoadChip, &QPushButton::clicked, this, [this] { btnLoadChipClick(); });
    connect(lstChip, &QListWidget::currentRowChanged, this, [this] { UpdateChipInfo(); });
    resize(820, 520);
}

TfrmHisCondBase::~TfrmHisCondBase() = default;

// Appends below the existing rows. An empty QGridLayout already reports one row, so the first
// parameter lands in row 1 and row 0 stays empty. Without a caption the widget still goes to
// column 1, in line with the widgets above.
int TfrmHisCondBase::AddParamRow(const QString& caption, QWidget* w) {
    const int row = paramLayout->rowCount();
    if (!caption.isEmpty()) paramLayout->addWidget(new QLabel(caption), row, 0);
    paramLayout->addWidget(w, row, 1);
    return row;
}

// Builds two alternative inputs: check boxes for fixed positions and a count for consecutive
// groups. It appends to chkgrpBit, so a form calls it at most once, from its constructor.
// defaultCount has to lie in 1..positions.
void TfrmHisCondBase::AddPositionControls(const QString& typeCaption, const QString& countCaption, int positions,
                                          int defaultCount) {
    cbxRedType = named(new QComboBox, "cbxRedType");
    cbxRedType->addItems({QStringLiteral("固定位置"), QStringLiteral("连续组合")});
    AddParamRow(typeCaption, cbxRedType);
    pnlBits = new QWidget;
    auto* bl = new QHBoxLayout(pnlBits);
    bl->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= positions; ++i) {
        auto* c = new QCheckBox(QString::number(i));
        c->setObjectName(QStringLiteral("chkgrpBit%1").arg(i));
        c->setChecked(true);
        chkgrpBit << c;
        bl->addWidget(c);
    }
    AddParamRow(QString(), pnlBits);
    pnlCount = new QWidget;
    auto* cl = new QHBoxLayout(pnlCount);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel(countCaption));
    cbxRedCount = named(new QComboBox, "cbxRedCount");
    for (int i = 1; i <= positions; ++i) cbxRedCount->addItem(QString::number(i));
    // The items start at "1", so a count sits at index count - 1: a default of 4 selects index 3.
    cbxRedCount->setCurrentIndex(defaultCount - 1);
    cl->addWidget(cbxRedCount);
    cl->addStretch();
    AddParamRow(QString(), pnlCount);
    // Matches index 0 of cbxRedType, which is already current when the signal is connected below,
    // so the first state has to be set by hand.
    pnlCount->setVisible(false);
    connect(cbxRedType, &QComboBox::currentIndexChanged, this, [this](int i) {
        pnlBits->setVisible(i == 0);
        pnlCount->setVisible(i == 1);
    });
}

// The null checks serve forms that never call AddPositionControls; for these, Consecutive and
// RunLength keep the defaults of THisCondParams and Positions stays empty. Otherwise both the
// positions and the run length are filled in, whichever panel is showing, and Consecutive tells
// which kind was chosen.
THisCondParams TfrmHisCondBase::PositionParams() const {
    THisCondParams p;
    p.InitText = InitText;
    if (cbxRedType) p.Consecutive = cbxRedType->currentIndex() == 1;
    for (QCheckBox* c : chkgrpBit) p.Positions.push_back(c->isChecked());
    if (cbxRedCount) p.RunLength = cbxRedCount->currentIndex() + 1;
    return p;
}

void TfrmHisCondBase::FillIssueBoxes() { FillIssueRangeBoxes(cbxIssueMin, cbxIssueMax, CurIssue, SettingInt(QStringLiteral("LotStat"), QStringLiteral("DefaultIssues"), 30)); }

void TfrmHisCondBase::showEvent(QShowEvent* e) {
    TfrmFileBase::showEvent(e);
    // Runs on the first show only; filling the boxes again later would drop the chosen issue range
    // and the ticks. The boxes must be filled before the query, which reads their current texts.
    if (m_Shown) return;
    m_Shown = true;
    FillIssueBoxes();
    btnQueryClick();
}

void TfrmHisCondBase::btnQueryClick() {
    IssueRows.clear();
    if (cbxIssueMin->count() > 0) {
        QString a = cbxIssueMin->currentText(), b = cbxIssueMax->currentText();
        // The two ends may be chosen in either order. They are compared as text, not as numbers.
        if (b < a) std::swap(a, b);
        TLotIssueOne::GetIssueInfos(a, b, IssueRows);
    }
    // Runs for an empty result too, so the list never shows draws of an earlier query. The rows
    // are built anew and earlier ticks are lost.
    ShowDraws(IssueRows);
}

void TfrmHisCondBase::ShowDraws(const TArrIssue& rows) {
    lvwRec->clear();
    for (const TLotIssueInfo& r : rows) {
        // Passing lvwRec as parent appends the item and makes the tree its owner.
        auto* item = new QTreeWidgetItem(lvwRec);
        item->setText(0, r.LotIssue.trimmed());
        // GetSelectedDraws later reads the draw back from this column, so its text is data for the
        // generators and not just display.
        item->setText(1, TAChipFuncBase::JoinChipStr(r.Result.trimmed(), r.Result2.trimmed()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

// Adds to the lines already there. The items start ticked, unlike the history draws, since the
// user has picked them by loading the file.
void TfrmHisCondBase::AddChipLines(const QStringList& lines) {
    for (const QString& l : lines) {
        auto* item = new QListWidgetItem(l.trimmed(), lstChip);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    UpdateChipInfo();
}

// currentRow is -1 without a current item, so an empty list gives "0/0"; the third of ten items
// gives "3/10".
void TfrmHisCondBase::UpdateChipInfo() {
    lblChipListInfo->setText(QStringLiteral("%1/%2").arg(lstChip->currentRow() + 1).arg(lstChip->count()));
}

// Works on the visible tab only; the ticks of the other list stay as they are.
void TfrmHisCondBase::SetChecks(int mode) {
    auto state = [mode](Qt::CheckState s) {
        if (mode == 0) return Qt::Checked;
        if (mode == 1) return Qt::Unchecked;
        return s == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    };
    if (pageChip->currentIndex() == 0) {
        for (int i = 0; i < lvwRec->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = lvwRec->topLevelItem(i);
            it->setCheckState(0, state(it->checkState(0)));
        }
    } else {
        for (int i = 0; i < lstChip->count(); ++i) lstChip->item(i)->setCheckState(state(lstChip->item(i)->checkState()));
    }
}

// Returns the ticked lines of the visible tab from top to bottom, joined by CR LF. Ticks on the
// other tab do not count, and for history draws the issue number is left out. With nothing ticked
// the result is empty.
QString TfrmHisCondBase::GetSelectedDraws() {
    QStringList out;
    if (pageChip->currentIndex() == 1) {
        for (int i = 0; i < lstChip->count(); ++i)
            if (lstChip->item(i)->checkState() == Qt::Checked) out << lstChip->item(i)->text().trimmed();
    } else {
        for (int i = 0; i < lvwRec->topLevelItemCount(); ++i)
            if (lvwRec->topLevelItem(i)->checkState(0) == Qt::Checked) out << lvwRec->topLevelItem(i)->text(1);
    }
    return out.join(QStringLiteral("\r\n"));
}

void TfrmHisCondBase::LoadBetFile(const QString& file, QStringList& list) { TSsqShare::LoadChipFileToList(file, list); }

void TfrmHisCondBase::btnCreateFltClick() {
    const QString text = GetSelectedDraws();
    // Stored before BuildConditions is called, because the derived forms take their draws from
    // this member and not from an argument.
    SelectedDraws = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (SelectedDraws.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请至少选择一期开奖号码！"));
        lvwRec->setFocus();
        return;
    }
    // Comes after the draws are known and before anything is generated, so a refusal leaves
    // lstFilter unchanged.
    if (!CheckSettings()) return;
    const QString lines = BuildConditions();
    // New conditions are added below those of earlier runs; btnClearFlt empties the list. Blank
    // lines in the generated text are dropped.
    for (const QString& l : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) lstFilter->addItem(l);
}

// Repeats are removed from the returned copy only, so lstFilter itself keeps showing them.
QString TfrmHisCondBase::ResultText() const {
    QStringList lines;
    for (int i = 0; i < lstFilter->count(); ++i) lines << lstFilter->item(i)->text();
    if (chkIsDelRepeatFlt->isChecked()) lines = THisCondGen::RemoveRepeats(lines);
    return lines.join(QStringLiteral("\r\n"));
}

// An empty list keeps the window open, so an accepted form has at least one line in lstFilter.
void TfrmHisCondBase::btnOKClick() {
    if (lstFilter->count() == 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，生成的过滤条件为空！"));
        return;
    }
    accept();
}

// Imports bets from a file into lstChip. The file is read and checked before the list is touched,
// so cancelling the file dialog or picking a file with no usable line leaves the old bets in
// place.
void TfrmHisCondBase::btnLoadChipClick() {
    QString file;
    if (!OpenFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt|投注结果文件(*.slf)|*.slf"), ChipDir, false, file)) return;
    QStringList all;
    LoadBetFile(file.trimmed(), all);
    // A line counts as usable when it has exactly 22 characters after trimming; its content is not
    // looked at here.
    QStringList good;
    for (const QString& l : all)
        if (l.trimmed().size() == 22) good << l.trimmed();
    if (good.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，要导入的文件中没有任何合法的单式结果！"));
        return;
    }
    // The question is asked only if there is something to clear; otherwise, or when it is
    // declined, the new lines are appended.
    if (lstChip->count() > 0 && TfrmFltBase::AskClearBeforeLoad()) lstChip->clear();
    AddChipLines(good);
    // The count is reported only if lines were dropped: with 8 usable lines out of 10 the message
    // says 8, with 10 out of 10 there is none.
    if (good.size() != all.size())
        TShareFunc::ShowInfoBox(QStringLiteral("文件导入完毕，本次共导入合法单式结果 %1 条！").arg(good.size()));
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TfrmHisCondBase> TfrmHisCondBase::CreateForm(int code, QWidget* parent) {
    switch (code) {
    case DV_COMM_HIS_COND_FREE: return std::make_unique<TfrmHisCondFree>(parent);
    case DV_COMM_HIS_COND_EIGEN: return std::make_unique<TfrmHisCondEigen>(parent);
    case DV_COMM_HIS_COND_DIS_COMB: return std::make_unique<TfrmHisCondDisComb>(parent);
    case DV_COMM_HIS_COND_POS_MOD: return std::make_unique<TfrmHisCondPosMod>(parent);
    case DV_COMM_HIS_COND_GW_TYPE: return std::make_unique<TfrmHisCondGwType>(parent);
    case DV_COMM_HIS_COND_COMM_FZ: return std::make_unique<TfrmHisCondCommFz>(parent);
    default: return nullptr;
    }
}

// Shows the form for a code and waits for it to close. True means the user accepted and out holds
// the lines; on an unknown code or a cancelled form it is false and out is empty, because out is
// cleared first.
bool TfrmHisCondBase::RunHisCondForm(int code, const QString& initText, int helpContext, QString& out) {
    out.clear();
    auto form = CreateForm(code);
    if (!form) return false;
    // Has to precede Exec: TfrmHisCondCommFz fills its item box from this text, and the user needs
    // the items while the form is open.
    form->SetInitText(initText);
    if (helpContext > 0) form->HelpContext = helpContext;
    // Without a positive help context there is no topic to open, so the button is disabled.
    form->btnHelp->setEnabled(helpContext > 0);
    if (TModalSeam::Exec(form.get()) != QDialog::Accepted) return false;
    // Read while the form still exists; it is destroyed when this function returns.
    out = form->ResultText();
    return true;
}

void TfrmHisCondBase::InstallServices() {
    for (int code : {DV_COMM_HIS_COND_FREE, DV_COMM_HIS_COND_EIGEN, DV_COMM_HIS_COND_DIS_COMB, DV_COMM_HIS_COND_POS_MOD,
                     DV_COMM_HIS_COND_GW_TYPE, DV_COMM_HIS_COND_COMM_FZ}) {
        // The code is captured by value because the handler is called long after the loop variable
        // is gone. The result of RunHisCondForm can be ignored: a cancelled form leaves the
        // returned text empty.
        TDllFilter::SetCommHandler(code, [code](const QString& text, const QString&, int32_t help) {
            QString out;
            RunHisCondForm(code, text, help, out);
            return out;
        });
    }
}

// ---------------------------------------------------------------------------------------------

TfrmHisCondFree::TfrmHisCondFree(QWidget* parent) : TfrmHisCondBase(parent) {
    setObjectName(QStringLiteral("frmHisCondFree"));
    setWindowTitle(QStringLiteral("自由过滤条件生成"));
    AddPositionControls(QStringLiteral("号码组合："), QStringLiteral("号码个数："), 7, 4);
    // The panel gives the three radio buttons a common parent, which makes them exclude each
    // other.
    auto* modes = new QWidget;
    auto* ml = new QHBoxLayout(modes);
    ml->setContentsMargins(0, 0, 0, 0);
    rdbAllCode = named(new QRadioButton(QStringLiteral("全码")), "rdbAllCode");
    rdbCodeGw = named(new QRadioButton(QStringLiteral("个位")), "rdbCodeGw");
    rdbCodeSw = named(new QRadioButton(QStringLiteral("十位")), "rdbCodeSw");
    rdbAllCode->setChecked(true);
    ml->addWidget(rdbAllCode);
    ml->addWidget(rdbCodeGw);
    ml->addWidget(rdbCodeSw);
    AddParamRow(QString(), modes);
}

QString TfrmHisCondFree::BuildConditions() {
    // Falls back to All when neither of the other two buttons is checked.
    const THisDigitMode mode = rdbCodeGw->isChecked()   ? THisDigitMode::Units
                               : rdbCodeSw->isChecked() ? THisDigitMode::Tens
                                                        : THisDigitMode::All;
    return THisCondGen::Free(SelectedDraws, PositionParams(), mode);
}

// Offers five positions, where the Free, Eigen and PosMod forms offer seven. The group size starts
// at 3.
TfrmHisCondDisComb::TfrmHisCondDisComb(QWidget* parent) : TfrmHisCondBase(parent) {
    setObjectName(QStringLiteral("frmHisCondDisComb"));
    setWindowTitle(QStringLiteral("自由过滤条件生成"));
    AddPositionControls(QStringLiteral("前区组合："), QStringLiteral("前区个数："), 5, 3);
}

QString TfrmHisCondDisComb::BuildConditions() { return THisCondGen::DisComb(SelectedDraws, PositionParams()); }

// Adds nothing to the position controls: seven positions with a group size of 3 at the start. The
// form differs from its neighbours in the generator it calls.
TfrmHisCondEigen::TfrmHisCondEigen(QWidget* parent) : TfrmHisCondBase(parent) {
    setObjectName(QStringLiteral("frmHisCondEigen"));
    setWindowTitle(QStringLiteral("数字特征过滤条件生成"));
    AddPositionControls(QStringLiteral("号码组合："), QStringLiteral("号码个数："), 7, 3);
}

QString TfrmHisCondEigen::BuildConditions() { return THisCondGen::Eigen(SelectedDraws, PositionParams()); }

TfrmHisCondPosMod::TfrmHisCondPosMod(QWidget* parent) : TfrmHisCondBase(parent) {
    setObjectName(QStringLiteral("frmHisCondPosMod"));
    setWindowTitle(QStringLiteral("定位余数历史生成"));
    AddPositionControls(QStringLiteral("号码组合："), QStringLiteral("红球个数："), 7, 3);
}

// The generator receives the settings as a fresh THisCondParams, so later changes to the controls
// affect only the next run.
QString TfrmHisCondPosMod::BuildConditions() { return THisCondGen::PosMod(SelectedDraws, PositionParams()); }

// The one form here without position controls. It works on indicators and six kinds of
// classification instead, so chkgrpBit stays empty and the position combo boxes are not created.
TfrmHisCondGwType::TfrmHisCondGwType(QWidget* parent) : TfrmHisCondBase(parent) {
    setObjectName(QStringLiteral("frmHisCondGwType"));
    setWindowTitle(QStringLiteral("尾数类型历史生成"));
    auto* itemRow = new QWidget;
    auto* il = new QHBoxLayout(itemRow);
    il->setContentsMargins(0, 0, 0, 0);
    cbxItem = named(new QComboBox, "cbxItem");
    chkAllItem = named(new QCheckBox(QStringLiteral("全部指标")), "chkAllItem");
    il->addWidget(cbxItem, 1);
    il->addWidget(chkAllItem);
    AddParamRow(QStringLiteral("过滤指标："), itemRow);
    auto* kinds = new QWidget;
    auto* kl = new QHBoxLayout(kinds);
    kl->setContentsMargins(0, 0, 0, 0);
    // The order is binding: BuildConditions passes the ticks to the generator by index, so a new
    // order here would tie captions to the wrong kinds.
    const char* captions[6] = {"奇偶", "大小", "质合", "阴阳", "012路", "大中小号"};
    for (int i = 0; i < 6; ++i) {
        chkGwType[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        chkGwType[i]->setObjectName(QStringLiteral("chkGwType%1").arg(i + 1));
        chkGwType[i]->setChecked(true);
        kl->addWidget(chkGwType[i]);
    }
    btnSelectAll = named(new QPushButton(QStringLiteral("全选")), "btnSelectAll");
    kl->addWidget(btnSelectAll);
    AddParamRow(QString(), kinds);
    const QString list = SettingText(QStringLiteral("FltItemList"), QStringLiteral("尾数类型"), QString());
    // The settings may hold a list of their own, separated by semicolons; a missing or blank entry
    // falls back to the built-in items. "A;;B" gives the two items A and B.
    const QStringList items = list.trimmed().isEmpty() ? THisCondGen::SumItems() : list.split(u';', Qt::SkipEmptyParts);
    cbxItem->addItems(items);
    cbxItem->setCurrentIndex(0);
    // With the box ticked the single choice has no effect in BuildConditions, so the combo box is
    // greyed out.
    connect(chkAllItem, &QCheckBox::toggled, cbxItem, &QWidget::setDisabled);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] {
        // The first box decides for all six: if it is off, all go on; if it is on, all go off.
        // With the first off and the other five on, a click ticks all six.
        const bool on = !chkGwType[0]->isChecked();
        for (QCheckBox* c : chkGwType) c->setChecked(on);
    });
}

// Uses the full content of cbxItem or just its current entry, and passes InitText directly, as
// this form has no use for PositionParams.
QString TfrmHisCondGwType::BuildConditions() {
    QStringList items;
    if (chkAllItem->isChecked())
        for (int i = 0; i < cbxItem->count(); ++i) items << cbxItem->itemText(i);
    else
        items << cbxItem->currentText();
    bool kinds[6];
    for (int i = 0; i < 6; ++i) kinds[i] = chkGwType[i]->isChecked();
    return THisCondGen::GwType(SelectedDraws, InitText, items, kinds);
}

TfrmHisCondCommFz::TfrmHisCondCommFz(QWidget* parent) : TfrmHisCondBase(parent) {
    // The item box is created empty; SetInitText fills it once the initial text is known.
    setObjectName(QStringLiteral("frmHisCondCommFz"));
    setWindowTitle(QStringLiteral("常用分组历史条件生成"));
    cbxFZType = named(new QComboBox, "cbxFZType");
    AddParamRow(QStringLiteral("过滤项目："), cbxFZType);
    AddPositionControls(QStringLiteral("前区组合："), QStringLiteral("前区个数："), 5, 3);
    chkIncBlue = named(new QCheckBox(QStringLiteral("包含后区")), "chkIncBlue");
    AddParamRow(QString(), chkIncBlue);
}

// Expects "kind@text": "2@abc" lists the items of kind 2 and keeps "abc" as InitText. Without "@"
// the whole text is kept and the kind is -1. If the part before "@" is no integer the kind is -1
// too, but the text after "@" is still used.
void TfrmHisCondCommFz::SetInitText(const QString& text) {
    const int at = int(text.indexOf(u'@'));
    bool ok = false;
    const int kind = at >= 0 ? text.left(at).trimmed().toInt(&ok) : -1;
    // Cleared first, so a second call replaces the items instead of adding to them.
    cbxFZType->clear();
    cbxFZType->addItems(THisCondGen::CommFzItems(ok ? kind : -1));
    cbxFZType->setCurrentIndex(cbxFZType->count() > 0 ? 0 : -1);
    InitText = at >= 0 ? text.mid(at + 1) : text;
}

// The item is passed by its caption, so the texts from CommFzItems have to be ones that CommFz
// accepts.
QString TfrmHisCondCommFz::BuildConditions() {
    return THisCondGen::CommFz(SelectedDraws, PositionParams(), cbxFZType->currentText(), chkIncBlue->isChecked());
}

} // namespace dv
