/*
 * Runs the filter side: it builds rows of filter controls, turns them into filter objects in the
 * context's factory and starts filtering or validation with them. The controls are the master
 * copy: BuildFilterFactory empties the factory and fills it from the rows, and ShowFilterFactory
 * does the reverse for a loaded set. Type and plug-in names travel in each control's "Hint"
 * property, which links a row to its filter. BindSupFltControls has to run before the slot rows
 * take part, since the constructor creates the widgets but only sizes FSlots. ProjModified is
 * raised by user actions so that a changed set can be saved.
 */
#include "TfraFltSide.h"

#include "unt_FilterCatalogue.h"

#include "TfraResultSide.h"
#include "TfrmCommFlt.h"
#include "TfrmFltErrAssistant.h"
#include "TfrmFltValidateBase.h"
#include "TfrmDownLoad.h"
#include "TfrmProgress.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_CodeSign.h"
#include "unt_DownFile.h"
#include "Filter_Comm_Base.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Dll.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ResultModel.h"
#include "unt_ServerPages.h"
#include "unt_ShareFunc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Slot numbers must run from 1 to kSlotCount without gaps, because they index FSlots and end the
// control names. The second number is the tab, the type name is the key for the factory, and the
// last value tells whether the condition may be typed by hand.
const TSupFltDef kSlots[TfraFltSide::kSlotCount] = {
    {1, 1, "分组号码", "分组号码过滤", "TCommValFilter", false},
    {2, 1, "连续号码", "连续号码过滤", "TSeqCodeCountFilter", false},
    {3, 1, "号码和值", "号码和值过滤", "TCodeSumFilter", false},
    {4, 1, "号码尾数", "号码尾数过滤", "TCodeGwFilter", false},
    {5, 1, "冷号过滤", "冷号过滤", "TCoolFilter", true},
    {6, 1, "定位过滤", "定位过滤", "TFreeFilter", true},
    {7, 1, "和值奇偶", "和值奇偶过滤", "TSumOddFilter", true},
    {8, 1, "交集保留", "交集保留", "TIntersectKeepFilter", false},
    {9, 1, "数字特征", "数字特征过滤", "TCodeEigenFilter", true},
    {10, 1, "余数个数", "余数个数过滤", "TModCountFilter", true},
    {11, 1, "匹配过滤", "号码匹配过滤", "TShotNumFilter", false},
    {12, 1, "交集滤除", "交集滤除", "TIntersectDeleteFilter", false},
    {13, 2, "超级媒体", "超级媒体过滤", "TSupMTFilter", false},
    {14, 1, "区间过滤", "号码区间过滤", "TSectionFilter", true},
    {15, 1, "平均命中", "平均命中过滤", "TShotAvgFilter", false},
    {16, 2, "号码遗传", "号码遗传过滤", "TCodeInheritFilter", false},
    {17, 2, "开奖过滤", "开奖历史过滤", "TKjRecFilter", false},
    {18, 2, "遗漏总值", "遗漏总值过滤", "TCodeMissSumFilter", true},
    {19, 2, "超级对比", "超级媒体对比过滤", "TSupMCompFlt", true},
    {20, 2, "历史排除", "历史指标排除过滤", "THisItemFilter", true},
    {21, 2, "遗漏区间", "遗漏区间过滤", "TMissSectionFilter", true},
    {22, 2, "冷温热号", "冷温热号过滤", "THotCodeFilter", true},
    {23, 1, "号码等级", "号码等级和过滤", "TCodeGradeFilter", true},
    {24, 2, "散度偏度", "散度偏度过滤", "TDisperseFilter", false},
    {25, 2, "号码生克", "号码生克过滤", "TXsxkFilter", false},
    {26, 2, "号码搭配", "号码搭配过滤", "THMDPFilter", false},
    {27, 2, "行列组合", "行列组合过滤", "TRangeFilter", true},
    {28, 2, "江恩螺旋", "江恩螺旋过滤", "TScrewFilter", true},
    {29, 2, "号码组合", "号码组合过滤", "TCodeCountFilter", true},
    {30, 2, "尾数匹配", "尾数匹配过滤", "TGwMatchFilter", true},
    {31, 3, "高级常规", "高级常规过滤", "TSupCommFilter", true},
    {32, 3, "位势间距", "位势间距", "TBitDisFilter", true},
    {33, 3, "尾数类型", "尾数类型", "TGwTypeFilter", true},
    {34, 3, "余数比例", "余数比例", "TModScaleFilter", true},
    {35, 3, "位势号码", "位势号码", "TPosCodeFilter", true},
    {36, 3, "尾数个数", "尾数个数", "TGwCountFilter", true},
    {37, 3, "定位余数", "定位余数", "TPosModFilter", true},
};

// Joins name and path in a plug-in button's hint and separates the fields in the settings. Code
// that splits a hint skips it with a fixed 3, so its length must not change alone.
const char* const kSep = "&_&";

// A null widget gives an empty hint.
QString hintOf(const QWidget* w) { return w ? w->property("Hint").toString() : QString(); }
void setHint(QWidget* w, const QString& hint) { w->setProperty("Hint", hint); }

QString notBuiltTip(const QString& typeName) {
    return QStringLiteral("【") + typeName + QStringLiteral("】在当前版本中尚未提供。");
}

} // namespace

// The table has no end marker; callers count with kSlotCount.
const TSupFltDef* TfraFltSide::SlotTable() { return kSlots; }

TfraFltSide::TfraFltSide(TfrmMainBase* main, QWidget* parent) : QWidget(parent), FMain(main) {
    setObjectName("fraFltSide");
    // The plug-in rows build their filters through the plug-in host.
    TDllFilter::RegisterWithFactory();
    // The catalogue's types enable their slots.
    RegisterCatalogueFilters();
    // Sets the size only; BindSupFltControls puts in the controls. Methods that walk the slots
    // therefore test the pointers first.
    FSlots.resize(kSlotCount);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);
    pgcFilter = new QTabWidget(this);
    pgcFilter->setObjectName("pgcFilter");
    tabComm = new QWidget(pgcFilter);
    tabComm->setObjectName("tabComm");
    auto* commLayout = new QVBoxLayout(tabComm);
    commLayout->setContentsMargins(0, 0, 0, 0);
    pgcFilter->addTab(tabComm, QStringLiteral("常规"));
    const char* tabNames[] = {"高级A", "高级B", "高级C"};
    // Tags 1 to 3 are the tabs filled from kSlots and tag 4 is the plug-in tab; PanelOf relies on
    // the same numbers.
    for (int t = 1; t <= 3; ++t) pgcFilter->addTab(MakeSlotPanel(t), QString::fromUtf8(tabNames[t - 1]));
    pgcFilter->addTab(MakeSlotPanel(4), QStringLiteral("过滤插件"));
    v->addWidget(pgcFilter, 1);

    auto* total = new QHBoxLayout;
    chkTotalErr = new QCheckBox(QStringLiteral("总容错"), this);
    chkTotalErr->setObjectName("chkTotalErr");
    cbxTotalErr1 = new QComboBox(this);
    cbxTotalErr1->setObjectName("cbxTotalErr1");
    lblTotalErr = new QLabel(QStringLiteral("≤总容错≤"), this);
    lblTotalErr->setObjectName("lblTotalErr");
    lblTotalErr->setCursor(Qt::PointingHandCursor);
    lblTotalErr->setToolTip(QStringLiteral("总容错助手"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release instead.
    lblTotalErr->installEventFilter(this);
    cbxTotalErr2 = new QComboBox(this);
    cbxTotalErr2->setObjectName("cbxTotalErr2");
    cbxTotalErr1->setEnabled(false);
    cbxTotalErr2->setEnabled(false);
    total->addWidget(chkTotalErr);
    total->addStretch(1);
    total->addWidget(cbxTotalErr1);
    total->addWidget(lblTotalErr);
    total->addWidget(cbxTotalErr2);
    v->addLayout(total);
    // clicked is emitted for the user's action and not for setChecked, so loading a set does not
    // run this handler or mark the project. Code that ticks the box itself has to call the
    // handler.
    connect(chkTotalErr, &QCheckBox::clicked, this, &TfraFltSide::chkTotalErrClick);
    for (QComboBox* c : {cbxTotalErr1, cbxTotalErr2})
        connect(c, &QComboBox::activated, this, [] { ProjModified = true; });

    // The handlers capture this object, so they must not be called once the panel is gone.
    FMain->SetActionHandler("actFilter", [this] { actFilterExecute(); });
    FMain->SetActionHandler("mnuClearFilter", [this] { mnuClearFilterClick(); });
    FMain->SetActionHandler("mnuTotalErrAssistant", [this] { lblTotalErrClick(); });
    for (const char* n : {"actFltValidate", "mnuFltValidateBefore", "mnuFltValidateFiltered", "mnuFltValidateSingle",
                          "mnuFltValidateHistory"}) {
        const QString name = QString::fromLatin1(n);
        FMain->SetActionHandler(name, [this, name] {
            QAction* a = FMain->Action(name);
            // Each action carries its validation page as data, which lets the five share one
            // handler. If the action is not found, page 1 is used.
            actFltValidateExecute(a ? a->data().toInt() : 1);
        });
    }
}

TfraFltSide::~TfraFltSide() = default;

// The pointer is borrowed; the context stays the owner. It is null while there is no current
// context, and callers have to test for that.
TFilterFactory* TfraFltSide::Factory() const {
    TMainContext* c = TMainContext::Current();
    return c ? c->FilterFactory.get() : nullptr;
}

// Builds a tab with its two buttons and a scrolling grid. For tabs 1 to 3 the rows are made here;
// tab 4 is returned with an empty grid that BuildPluginFilterRows fills later.
QWidget* TfraFltSide::MakeSlotPanel(int tab) {
    auto* page = new QWidget(pgcFilter);
    auto* pv = new QVBoxLayout(page);
    pv->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("选择"), page);
    select->setObjectName(QStringLiteral("btnSelectFlt%1").arg(tab));
    select->setProperty("Tag", tab);
    auto* canErr = new QPushButton(QStringLiteral("容错"), page);
    canErr->setObjectName(QStringLiteral("btnCanErr%1").arg(tab));
    canErr->setProperty("Tag", tab);
    connect(select, &QPushButton::clicked, this, [this, tab] { btnSelectFltAClick(tab); });
    connect(canErr, &QPushButton::clicked, this, [this, tab] { btnCanErrAClick(tab); });
    buttons->addWidget(select);
    buttons->addWidget(canErr);
    buttons->addStretch(1);
    pv->addLayout(buttons);

    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget(scroll);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(box);
    pv->addWidget(scroll, 1);
    if (tab == 4) {
        scroll->setObjectName("scbDllDlt");
        scbDllDlt = scroll;
        return page;
    }
    scroll->setObjectName(QStringLiteral("scbSupFlt%1").arg(tab));
    scbSupFlt[tab - 1] = scroll;
    int row = 0;
    // The grid row is counted separately from the slot number. Slot 13 belongs to tab 2, so on tab
    // 1 slot 14 follows slot 12 and takes row 12.
    for (const TSupFltDef& d : kSlots) {
        if (d.Tab != tab) continue;
        const QString type = QString::fromUtf8(d.TypeName);
        auto* chk = new QCheckBox(QString::fromUtf8(d.Caption), box);
        chk->setObjectName(QStringLiteral("chkSupFlt%1").arg(d.Slot));
        auto* edt = new QLineEdit(box);
        edt->setObjectName(QStringLiteral("edtSupFlt%1").arg(d.Slot));
        // When a condition may not be typed, its text can change only through the "..." button or
        // a loaded set.
        edt->setReadOnly(!d.Typed);
        edt->setEnabled(false);
        auto* btn = new QPushButton(QStringLiteral("..."), box);
        btn->setObjectName(QStringLiteral("btnSupFlt%1").arg(d.Slot));
        btn->setFixedWidth(28);
        auto* err = new QCheckBox(QStringLiteral("容错"), box);
        err->setObjectName(QStringLiteral("chkSupFltErr%1").arg(d.Slot));
        err->setEnabled(false);
        // All four controls carry the type name, so a filter can be looked up from whichever one
        // is at hand.
        for (QWidget* w : std::initializer_list<QWidget*>{chk, edt, btn, err}) setHint(w, type);
        grid->addWidget(chk, row, 0);
        grid->addWidget(edt, row, 1);
        grid->addWidget(btn, row, 2);
        grid->addWidget(err, row, 3);
        ++row;
        connect(chk, &QCheckBox::clicked, this, [this, chk] { chkSupFlt1Click(chk); });
        // textEdited fires for typing but not for setText, so filling the edit from a loaded set
        // does not mark the project as changed.
        connect(edt, &QLineEdit::textEdited, this, &TfraFltSide::edtSupFlt1Change);
        connect(btn, &QPushButton::clicked, this, [this, btn] { btnSupFlt1Click(btn); });
        connect(err, &QCheckBox::clicked, this, [] { ProjModified = true; });
    }
    grid->setRowStretch(row, 1);
    return page;
}

// Reads the number behind a name prefix: "chkSupFlt14" with 9 gives 14. Text that is no number, or
// a number outside 1 to kSlotCount, gives 0, which the callers' if statements treat as no slot.
int TfraFltSide::SlotNumber(const QString& name, int prefixLength) {
    bool ok = false;
    const int n = name.mid(prefixLength, 10).toInt(&ok);
    return ok && n >= 1 && n <= kSlotCount ? n : 0;
}

void TfraFltSide::BindSupFltControls() {
    for (QScrollArea* scroll : scbSupFlt) {
        if (!scroll || !scroll->widget()) continue;
        // The row controls are direct children of the scrolled box. Staying on that level keeps
        // out widgets nested inside them.
        for (QWidget* w : scroll->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString n = w->objectName();
            // "chkSupFltErr" first: it also begins with "chkSupFlt".
            if (n.startsWith("chkSupFltErr")) {
                // 12 is the length of "chkSupFltErr"; the other three prefixes have 9 characters.
                if (int i = SlotNumber(n, 12)) FSlots[size_t(i - 1)].ErrCheck = qobject_cast<QCheckBox*>(w);
            } else if (n.startsWith("edtSupFlt")) {
                if (int i = SlotNumber(n, 9)) FSlots[size_t(i - 1)].Edit = qobject_cast<QLineEdit*>(w);
            } else if (n.startsWith("btnSupFlt")) {
                if (int i = SlotNumber(n, 9)) FSlots[size_t(i - 1)].Button = qobject_cast<QPushButton*>(w);
            } else if (n.startsWith("chkSupFlt")) {
                if (int i = SlotNumber(n, 9)) FSlots[size_t(i - 1)].Check = qobject_cast<QCheckBox*>(w);
            }
        }
    }
}

// Switches off slots whose type has no registered builder and says so in the tooltip. Types must
// be registered beforehand, which the constructor does.
void TfraFltSide::RefreshSlotAvailability() {
    for (const TSupFltDef& d : kSlots) {
        const TSlot& s = FSlots[size_t(d.Slot - 1)];
        // A slot not yet bound has no controls to set.
        if (!s.Check) continue;
        const QString type = QString::fromUtf8(d.TypeName);
        const bool built = TFilterFactory::IsRegistered(type);
        for (QWidget* w : std::initializer_list<QWidget*>{s.Check, s.Button}) {
            w->setEnabled(built);
            w->setToolTip(built ? type : notBuiltTip(type));
        }
        s.Edit->setToolTip(built ? type : notBuiltTip(type));
        s.ErrCheck->setToolTip(built ? type : notBuiltTip(type));
        if (!built) {
            // Unticking keeps BuildFilterFactory from asking for a type the factory does not know.
            // The text in the edit is left alone.
            s.Check->setChecked(false);
            s.Edit->setEnabled(false);
            s.ErrCheck->setEnabled(false);
        }
    }
}

// May be called again: the common frame is moved only if it sits elsewhere, and the plug-in rows
// and the two lists are built once.
void TfraFltSide::InitPanels() {
    if (TfrmCommFlt* frame = FMain->CommFltFrame()) {
        if (frame->parentWidget() != tabComm) {
            frame->setParent(tabComm);
            tabComm->layout()->addWidget(frame);
        }
        // setParent hides a widget, so the frame has to be shown again.
        frame->show();
    }
    RefreshSlotAvailability();
    // A second build would lay new rows over the old ones, because clearing FDllRows does not
    // delete the widgets.
    if (!FPanelsBuilt) {
        const int rows = BuildPluginFilterRows();
        for (QComboBox* c : {cbxTotalErr1, cbxTotalErr2}) {
            c->clear();
            // The items start at "0" and rise by one, so index and value are equal, and
            // ShowFilterFactory sets values by index. With two plug-in rows the list ends at "55".
            for (int i = 0; i <= 53 + rows; ++i) c->addItem(QString::number(i));
        }
        cbxTotalErr1->setCurrentIndex(0);
        cbxTotalErr2->setCurrentIndex(4);
        FPanelsBuilt = true;
    }
    UpdateTolerantEnabling();
}

// Fetches a plug-in to the given local path; name is used only in the refusal message. Returns
// true once InstallVerified has accepted the file, and each failure after the context test has
// been shown to the user by then.
bool TfraFltSide::DownloadPlugin(const QString& name, const QString& path) {
    TMainContext* c = TMainContext::Current();
    if (!c) return false;
    // Below the server's plug-in folder the library keeps its path below ours.
    const QString norm = QDir::fromNativeSeparators(path);
    const qsizetype at = norm.lastIndexOf(QStringLiteral("/flt/"), -1, Qt::CaseInsensitive);
    // "C:/app/Flt/sub/a.dll" gives "sub/a.dll": the search ignores case and 5 is the length of
    // "/flt/". A path without that folder gives the bare file name.
    const QString relative = at >= 0 ? norm.mid(at + 5) : QFileInfo(norm).fileName();
    const QString url = c->ServerRoot + TServerPages::FilterPlugin(relative);
    // The folder must exist before the download, since the temporary file is written into it as
    // well.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        TShareFunc::ShowErrorBox(QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return false;
    }
    // Downloaded beside its place and used only when its signature holds.
    const QString staged = path + QStringLiteral(".part");
    // Drops what an interrupted earlier attempt may have left under this name.
    QFile::remove(staged);
    if (!TfrmDownLoad::DownloadFile(url, staged, true, true, false)) { // a failure has been told
        QFile::remove(staged);
        return false;
    }
    QString why;
    if (!TCodeSign::InstallVerified(staged, TDownFile::GetUrlBytes(TCodeSign::SignatureUrl(url)), path, false, &why)) {
        TShareFunc::ShowWarningBox(TCodeSign::RefusedText(name, why));
        return false;
    }
    return true;
}

// Makes one row for each entry of the settings section and returns the number of rows. Without a
// settings file or the plug-in panel the result is 0.
int TfraFltSide::BuildPluginFilterRows() {
    FDllRows.clear();
    if (!::IniFile || !scbDllDlt) return 0;
    QStringList keys;
    ::IniFile->ReadSection(QStringLiteral("过滤插件"), keys);
    // The cast relies on MakeSlotPanel giving this box a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(scbDllDlt->widget()->layout());
    int n = 0;
    for (const QString& key : keys) {
        const QStringList fields = ::IniFile->ReadString(QStringLiteral("过滤插件"), key, QString()).split(kSep);
        // An entry has at least three fields, the third being the library's path. The first
        // shorter one ends the list, and keys after it get no row.
        if (fields.size() < 3) break;
        QString path = fields.at(2).trimmed();
        // A drive letter such as "C:" or an otherwise absolute path is taken as it stands; a
        // relative one is resolved through TAppPath::Locate.
        if (!(path.size() > 1 && path.at(1) == ':') && !QFileInfo(path).isAbsolute()) path = TAppPath::Locate(path);
        QWidget* box = scbDllDlt->widget();
        TDllFltRow r;
        r.Check = new QCheckBox(key, box);
        r.Check->setObjectName(QStringLiteral("chkDllFlt%1").arg(n));
        setHint(r.Check, key);
        r.Check->setToolTip(key);
        r.Edit = new QLineEdit(box);
        r.Edit->setObjectName(QStringLiteral("edtDllFlt%1").arg(n));
        r.Edit->setReadOnly(true);
        r.Edit->setEnabled(false);
        r.Button = new QPushButton(QStringLiteral("..."), box);
        r.Button->setObjectName(QStringLiteral("btnDllFlt%1").arg(n));
        r.Button->setFixedWidth(28);
        // The check box carries the name alone, the button name and path together.
        // ShowFilterFactory searches by the first, while BuildFilterFactory and the "..." handler
        // split the second.
        setHint(r.Button, key + QString::fromLatin1(kSep) + path);
        r.Button->setToolTip(key);
        r.ErrCheck = new QCheckBox(QStringLiteral("容错"), box);
        r.ErrCheck->setObjectName(QStringLiteral("chkDllError%1").arg(n));
        r.ErrCheck->setEnabled(false);
        grid->addWidget(r.Check, n, 0);
        grid->addWidget(r.Edit, n, 1);
        grid->addWidget(r.Button, n, 2);
        grid->addWidget(r.ErrCheck, n, 3);
        // The row structure is local to this pass and is copied into FDllRows, so the handlers
        // capture the widget pointers and not the structure.
        QCheckBox* chk = r.Check;
        QPushButton* btn = r.Button;
        connect(chk, &QCheckBox::clicked, this, [this, chk] { chkSupFlt1Click(chk); });
        // The edit is read-only and gets its text through setText, which textEdited would not
        // report. With textChanged, filling a row from a loaded set marks the project as well.
        connect(r.Edit, &QLineEdit::textChanged, this, &TfraFltSide::edtSupFlt1Change);
        connect(btn, &QPushButton::clicked, this, [this, btn] { btnSupFlt1Click(btn); });
        connect(r.ErrCheck, &QCheckBox::clicked, this, [] { ProjModified = true; });
        FDllRows.push_back(r);
        ++n;
    }
    grid->setRowStretch(n, 1);
    return n;
}

// ---- conditions <-> factory -------------------------------------------------------------------

bool TfraFltSide::BuildFilterFactory() {
    // Rebuilds the whole set from the controls in a fixed order: the common filter, the slots by
    // number, then the plug-ins. False means that there is no factory or that a tolerance bound is
    // not a number.
    TFilterFactory* f = Factory();
    if (!f) return false;
    // Plug-in filters run code from their libraries, so the filters are cleared before the list of
    // loaded libraries is.
    f->Clear();
    ResetDllPathList();
    if (TMainContext* c = TMainContext::Current()) c->LoadedLibraries.clear();
    if (TfrmCommFlt* frame = FMain->CommFltFrame()) {
        const QString text = frame->GetFilterText();
        // With nothing set in the common frame no filter is created for it, and ShowFilterFactory
        // reads a missing one as everything unticked.
        if (!text.isEmpty()) {
            TFilter* comm = f->CreateFilter(frame->Hint());
            comm->FltText = text;
            if (auto* c = dynamic_cast<TCommFilterBase*>(comm)) c->ErrItems = frame->GetErrItems();
        }
    }
    const bool total = chkTotalErr->isChecked();
    for (int i = 1; i <= kSlotCount; ++i) {
        const TSlot& s = FSlots[size_t(i - 1)];
        if (!s.Check || !s.Check->isChecked()) continue;
        TFilter* flt = f->CreateFilter(hintOf(s.Check));
        // The edit shows a display form of the condition: ReadModText turns it into the filter's
        // text, and WriteModText is used for the way back.
        flt->FltText = TFilterFactoryBase::ReadModText(s.Edit->text());
        // A row takes part in the total tolerance only if its own box and the overall box are both
        // ticked. A tick left in a disabled row box therefore has no effect.
        flt->InTotalErr = s.ErrCheck->isChecked() && total;
    }
    for (const TDllFltRow& r : FDllRows) {
        if (!r.Check->isChecked()) continue;
        const QString hint = hintOf(r.Button);
        const qsizetype at = hint.indexOf(QString::fromLatin1(kSep));
        // With "abc&_&C:/p.dll" the separator is at 3, so the name is "abc" and the path starts at
        // 6.
        TFilter* flt = f->CreateDllFilter(hint.left(at), hint.mid(at + 3));
        // A plug-in that yields no filter is left out and the build goes on with the next row.
        if (!flt) continue;
        flt->FltText = TFilterFactoryBase::ReadModText(r.Edit->text());
        flt->InTotalErr = r.ErrCheck->isChecked() && total;
    }
    int32_t min = 0, max = 0;
    if (total) {
        bool ok1 = false, ok2 = false;
        min = cbxTotalErr1->currentText().toInt(&ok1);
        max = cbxTotalErr2->currentText().toInt(&ok2);
        // The factory already holds the filters at this point but not the bounds, so callers must
        // not use it after false.
        if (!ok1 || !ok2) return false;
    }
    f->SetTotalErr(total, min, max);
    return true;
}

// Passes on just the overall tolerance and leaves the factory's filters untouched. A bound that is
// not a number counts as 0 here, whereas BuildFilterFactory fails on it.
void TfraFltSide::StoreTotalErr() {
    if (TFilterFactory* f = Factory())
        f->SetTotalErr(chkTotalErr->isChecked(), cbxTotalErr1->currentText().toInt(), cbxTotalErr2->currentText().toInt());
}

// Sets the controls from the factory. A row is ticked exactly when the factory holds a filter for
// it; text and tolerance are overwritten only for those rows.
void TfraFltSide::ShowFilterFactory() {
    TFilterFactory* f = Factory();
    if (!f) return;
    bool on = false;
    int32_t min = 0, max = 0;
    f->GetTotalErr(on, min, max);
    chkTotalErr->setChecked(on);
    // Values serve as indexes here. One outside the list leaves the current selection in place.
    if (min >= 0 && min < cbxTotalErr1->count()) cbxTotalErr1->setCurrentIndex(min);
    if (max >= 0 && max < cbxTotalErr2->count()) cbxTotalErr2->setCurrentIndex(max);
    cbxTotalErr1->setEnabled(on);
    cbxTotalErr2->setEnabled(on);
    if (TfrmCommFlt* frame = FMain->CommFltFrame()) {
        TFilter* comm = f->FindFilter(frame->Hint());
        if (comm) {
            frame->SetFilterText(comm->FltText);
            if (auto* c = dynamic_cast<TCommFilterBase*>(comm)) frame->SetErrItems(c->ErrItems);
        } else {
            frame->UncheckAll();
        }
    }
    for (int i = 1; i <= kSlotCount; ++i) {
        const TSlot& s = FSlots[size_t(i - 1)];
        if (!s.Check) continue;
        // The slot button's hint is the type name, the same one BuildFilterFactory created the
        // filter with.
        TFilter* flt = f->FindFilter(hintOf(s.Button));
        s.Check->setChecked(flt != nullptr);
        // A loaded filter of a type not built yet stays in the set (saving keeps it) and can be
        // unticked; a run asks about it at preparation.
        if (!TFilterFactory::IsRegistered(hintOf(s.Button))) s.Check->setEnabled(flt != nullptr);
        if (flt) {
            s.ErrCheck->setChecked(flt->InTotalErr);
            s.Edit->setText(TFilterFactoryBase::WriteModText(flt->FltText, flt->FltName));
            s.Edit->setCursorPosition(0); // a long condition from its start
        }
        s.Edit->setEnabled(s.Check->isChecked());
    }
    for (const TDllFltRow& r : FDllRows) {
        // Plug-in filters are looked up by name alone, so a changed path in the settings does not
        // matter here.
        TFilter* flt = f->FindFilter(hintOf(r.Check));
        r.Check->setChecked(flt != nullptr);
        if (flt) {
            r.ErrCheck->setChecked(flt->InTotalErr);
            r.Edit->setText(TFilterFactoryBase::WriteModText(flt->FltText, flt->FltName));
            r.Edit->setCursorPosition(0); // a long condition from its start
        }
        r.Edit->setEnabled(r.Check->isChecked());
    }
    // Runs last because the tolerance boxes depend on both the overall box and the row ticks set
    // above.
    UpdateTolerantEnabling();
}

// Resets the controls only; the factory keeps its filters until BuildFilterFactory runs next.
void TfraFltSide::ClearAllFilters() {
    if (TfrmCommFlt* frame = FMain->CommFltFrame()) frame->UncheckAll();
    for (const TSlot& s : FSlots) {
        if (!s.Check) continue;
        s.Check->setChecked(false);
        s.Edit->clear();
        s.Edit->setEnabled(false);
        s.ErrCheck->setChecked(false);
    }
    for (const TDllFltRow& r : FDllRows) {
        r.Check->setChecked(false);
        r.Edit->clear();
        r.Edit->setEnabled(false);
    }
    chkTotalErr->setChecked(false);
    // setChecked does not emit clicked, so chkTotalErrClick has not run and the two lists are
    // disabled by hand.
    cbxTotalErr1->setEnabled(false);
    cbxTotalErr2->setEnabled(false);
    UpdateTolerantEnabling();
}

// ---- handlers ---------------------------------------------------------------------------------

void TfraFltSide::UpdateTolerantEnabling() {
    // A row's tolerance box can be used only while the overall box and the row itself are ticked;
    // the common frame follows the overall box alone. Call this after any change to either.
    const bool total = chkTotalErr->isChecked();
    if (TfrmCommFlt* frame = FMain->CommFltFrame()) frame->SetCanErrEnabled(total);
    for (const TSlot& s : FSlots)
        if (s.ErrCheck) s.ErrCheck->setEnabled(total && s.Check->isChecked());
    for (const TDllFltRow& r : FDllRows) r.ErrCheck->setEnabled(total && r.Check->isChecked());
}

void TfraFltSide::chkSupFlt1Click(QCheckBox* box) {
    // The box may belong to a slot or to a plug-in row; the list without it simply finds no match.
    for (const TSlot& s : FSlots)
        if (s.Check == box) s.Edit->setEnabled(box->isChecked());
    for (const TDllFltRow& r : FDllRows)
        if (r.Check == box) r.Edit->setEnabled(box->isChecked());
    UpdateTolerantEnabling();
    ProjModified = true;
}

void TfraFltSide::edtSupFlt1Change() { ProjModified = true; }

void TfraFltSide::btnSupFlt1Click(QPushButton* button) {
    TFilterFactory* f = Factory();
    if (!f || !button) return;
    // Brings the shared compound up to date before a filter's editor opens.
    CurChipText = FMain->GetCompoundText();
    for (const TSlot& s : FSlots) {
        if (s.Button != button) continue;
        const QString type = hintOf(button);
        if (!TFilterFactory::IsRegistered(type)) {
            TShareFunc::ShowInfoBox(notBuiltTip(type));
            return;
        }
        // The editor works on a filter object loaded with the text now shown. The row is rewritten
        // only when Edit returns true, so a dismissed editor changes neither text nor
        // ProjModified.
        TFilter* flt = f->CreateFilter(type);
        flt->FltText = TFilterFactoryBase::ReadModText(s.Edit->text());
        if (flt->Edit()) {
            s.Edit->setText(TFilterFactoryBase::WriteModText(flt->FltText, flt->FltName));
            s.Edit->setCursorPosition(0); // a long condition from its start
            ProjModified = true;
        }
        // A button belongs to one row, so the plug-in rows need not be searched.
        return;
    }
    for (const TDllFltRow& r : FDllRows) {
        if (r.Button != button) continue;
        const QString hint = hintOf(button);
        const qsizetype at = hint.indexOf(QString::fromLatin1(kSep));
        const QString name = hint.left(at), path = hint.mid(at + 3);
        // A plug-in may be listed before its library is on disk. The user is asked first, and
        // without consent or after a failed download no editor opens.
        if (!QFileInfo::exists(path)) {
            if (TShareFunc::AskBox(QStringLiteral("【") + name + QStringLiteral("】过滤插件还未安装，是否从服务器下载该插件？"))
                != QMessageBox::Yes)
                return;
            if (!DownloadPlugin(name, path)) return;
        }
        TFilter* flt = f->CreateDllFilter(name, path);
        if (!flt) return;
        flt->FltText = TFilterFactoryBase::ReadModText(r.Edit->text());
        if (flt->Edit()) {
            r.Edit->setText(TFilterFactoryBase::WriteModText(flt->FltText, flt->FltName));
            r.Edit->setCursorPosition(0); // a long condition from its start
            ProjModified = true;
        }
        return;
    }
}

void TfraFltSide::chkTotalErrClick() {
    cbxTotalErr1->setEnabled(chkTotalErr->isChecked());
    cbxTotalErr2->setEnabled(chkTotalErr->isChecked());
    UpdateTolerantEnabling();
    ProjModified = true;
}

// Tags outside 1 to 4, or a tab not built yet, give null; both callers then do nothing.
QWidget* TfraFltSide::PanelOf(int tag) const {
    QScrollArea* s = tag >= 1 && tag <= 3 ? scbSupFlt[tag - 1] : tag == 4 ? scbDllDlt : nullptr;
    return s ? s->widget() : nullptr;
}

void TfraFltSide::btnSelectFltAClick(int tag) {
    QWidget* panel = PanelOf(tag);
    if (!panel) return;
    QList<QCheckBox*> boxes;
    for (QCheckBox* b : panel->findChildren<QCheckBox*>()) {
        const QString n = b->objectName();
        // "chkSupFltErr" also begins with "chkSupFlt" and has to be excluded, or the tolerance
        // boxes would be switched too. Disabled boxes belong to types that are not available and
        // stay as they are.
        if ((n.startsWith("chkSupFlt") && !n.startsWith("chkSupFltErr")) || n.startsWith("chkDllFlt"))
            if (b->isEnabled()) boxes << b;
    }
    if (boxes.isEmpty()) return;
    // The first box decides for all: if it is ticked, every box is cleared, otherwise every box is
    // ticked. Mixed states become uniform and are not inverted one by one.
    const bool state = !boxes.first()->isChecked();
    for (QCheckBox* b : boxes) {
        b->setChecked(state);
        // setChecked emits no clicked signal, so the handler that enables the edit is called for
        // each box.
        chkSupFlt1Click(b);
    }
}

void TfraFltSide::btnCanErrAClick(int tag) {
    QWidget* panel = PanelOf(tag);
    if (!panel) return;
    QList<QCheckBox*> boxes;
    for (QCheckBox* b : panel->findChildren<QCheckBox*>()) {
        const QString n = b->objectName();
        // Unlike the selection button, this one includes disabled boxes; BuildFilterFactory still
        // ignores their tick while the overall tolerance is off.
        if (n.startsWith("chkSupFltErr") || n.startsWith("chkDllError")) boxes << b;
    }
    if (boxes.isEmpty()) return;
    const bool state = !boxes.first()->isChecked();
    for (QCheckBox* b : boxes) b->setChecked(state);
    ProjModified = true;
}

void TfraFltSide::mnuClearFilterClick() {
    if (TShareFunc::AskBox(QStringLiteral("确实要清空当前全部过滤条件吗？")) != QMessageBox::Yes) return;
    ClearAllFilters();
    // Set here because ClearAllFilters mostly works through calls that emit no user signal.
    ProjModified = true;
}

// Builds the set and prepares its filters one by one, asking about each that fails. Yes goes on to
// the next filter, with the failed one still in the factory; No ends with false.
bool TfraFltSide::BuildAndPrepareAsking() {
    if (!BuildFilterFactory()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，生成过滤对象时发生错误！"));
        return false;
    }
    // A successful build implies a factory, so the pointer needs no test here.
    TFilterFactory* f = Factory();
    for (int i = 0; i < f->GetCount(); ++i) {
        TFilter* flt = f->GetFilter(i);
        if (flt->Prepare()) continue;
        if (TShareFunc::AskBox(flt->FltName + QStringLiteral(" 过滤条件设置错误，忽略并继续吗？")) != QMessageBox::Yes)
            return false;
    }
    TfrmProgress::Instance()->close();
    return true;
}

void TfraFltSide::lblTotalErrClick() {
    if (!BuildFilterFactory()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，生成过滤对象时发生错误！"));
        return;
    }
    // Asked here once for a filter that cannot be prepared; Yes leaves it out of the count.
    TFilterFactory* f = Factory();
    const bool prepared = f->PrepareAll();
    // Closed before the result is looked at, so the progress window goes away after a failure as
    // well.
    TfrmProgress::Instance()->close();
    if (!prepared) return;
    const QString answer = TfrmFltErrAssistant::ShowTotalErr(f);
    const qsizetype t = answer.indexOf(u'~');
    // The answer has the form "3~8", with the separator at 1. A missing separator, or nothing in
    // front of it, means no choice was made.
    if (t < 1) return;
    chkTotalErr->setChecked(true);
    // Ticking by code does not trigger the handler, and the two lists must be enabled along with
    // the box.
    chkTotalErrClick();
    // A count beyond the list takes its last item.
    auto select = [](QComboBox* box, const QString& text) {
        int i = box->findText(text.trimmed());
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        // With a list ending at "55", the text "60" is not found and 60 > 55, so the last item is
        // taken. Any other text that is not in the list leaves the box alone.
        if (i < 0 && ok && box->count() > 0 && v > box->itemText(box->count() - 1).toInt()) i = box->count() - 1;
        if (i >= 0) box->setCurrentIndex(i);
    };
    select(cbxTotalErr1, answer.left(t));
    select(cbxTotalErr2, answer.mid(t + 1));
    ProjModified = true;
}

// Checks the common ranges first, then builds and prepares; each step can end the action. The page
// number comes from the action's data and is passed through to the window.
void TfraFltSide::actFltValidateExecute(int page) {
    if (TfrmCommFlt* frame = FMain->CommFltFrame(); frame && !frame->CheckRanges(true)) return;
    if (!BuildAndPrepareAsking()) return;
    // Factory and result stream are handed over through static setters, so both calls must come
    // before ShowValidate. The stream is null when there is no context.
    TfrmFltValidateBase::SetFilterFactory(Factory());
    TMainContext* c = TMainContext::Current();
    TfrmFltValidateBase::SetResultStream(c ? c->ResultStream.get() : nullptr);
    TfrmFltValidate::ShowValidate(page);
}

bool TfraFltSide::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblTotalErr && event->type() == QEvent::MouseButtonRelease) {
        lblTotalErrClick();
        // The release is consumed here; all other events take the normal path.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the run ----------------------------------------------------------------------------------

void TfraFltSide::actFilterExecute() {
    // A second start while a job is running does nothing. The test has to stand before this call
    // opens its own scope, otherwise it would find itself running.
    if (TJobScope::Running()) return;
    // From the first filter's preparation to the summary: nothing else starts meanwhile.
    TJobScope job;
    // A range the other way round would reject every bet: the user sets it right first.
    if (TfrmCommFlt* frame = FMain->CommFltFrame(); frame && !frame->CheckRanges(true)) return;
    QString message;
    bool built = false;
    // An exception during the build is treated like a build that returned false, and the user gets
    // the same message. RunFilter below is outside this protection.
    try {
        built = BuildFilterFactory();
    } catch (const std::exception&) {
        built = false;
    }
    bool success = false;
    if (built) {
        success = RunFilter(message);
    } else {
        message = QStringLiteral("对不起，生成过滤对象时发生错误！");
    }
    // Only the summary of a successful run follows the setting; trouble is always shown.
    if (message.isEmpty() || (success && !ShowFltInfo)) return;
    if (success) TShareFunc::ShowInfoBox(message);
    else TShareFunc::ShowWarningBox(message);
}

// Carries out the filtering on an existing bet result and returns whether DoFilter succeeded;
// message receives the text for the user. Undo step, filtering and display happen only after all
// filters could be prepared.
bool TfraFltSide::RunFilter(QString& message) {
    TfraResultSide* result = FMain->ResultSide();
    TMainContext* ctx = TMainContext::Current();
    // Needs a context with a result stream, the bet file and at least one line in the result list.
    // The order matters: the pointers are tested before they are followed.
    if (!ctx || !ctx->ResultStream || !QFileInfo::exists(CurTZFile) || !result
        || result->Model()->Value(0).trimmed().isEmpty()) {
        message = QStringLiteral("对不起，请先进行投注操作！");
        return false;
    }
    // Override cursors are stacked and each needs one restore. There is no return between here and
    // restoreOverrideCursor, and a new one would have to restore the cursor itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmProgress* progress = TfrmProgress::Instance();
    TFilterFactory* f = Factory();
    bool done = false;
    if (f->GetCount() == 0) {
        message = QStringLiteral("对不起，请先设置过滤条件！");
    } else if (!QFileInfo::exists(CurTZFile)) {
        message = QStringLiteral("投注结果为空，请先进行投注操作！");
    } else if (!f->PrepareAll()) {
        message = QStringLiteral("过滤条件设置错误，过滤操作被取消！");
    } else {
        // The undo step must be saved before DoFilter changes the result.
        result->SaveUnDoStep();
        progress->SetInfo(QStringLiteral("正在准备过滤，请稍等..."));
        progress->SetAnimate(false);
        progress->SetPosition(0);
        done = FMain->DoFilter(message);
        // Shows the result file again from page 1, whatever DoFilter returned.
        result->ShowResultPage(CurTZFile, 1, true);
    }
    progress->close();
    // Reached from every branch above, including those that stopped before filtering.
    FMain->SetStatusInfo(QStringLiteral("过滤完毕"));
    QApplication::restoreOverrideCursor();
    return done;
}

} // namespace dv
