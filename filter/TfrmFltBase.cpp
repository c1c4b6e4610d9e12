/*
 * Provides the common dialog for one filter: a page for the type's own controls, a page that
 * simulates a single bet, and a panel with the tolerance ranges and file buttons. The filter text
 * is the shared currency: LoadFilterText takes the range lines off its front and passes the rest
 * to the type's controls, and SaveFilterText puts both together again. EditFilter, the file
 * buttons and the simulation all use this pair. Types plug in through the condition text methods,
 * CreateFilter and ValidateSettings. Settings that cannot be read fall back to defaults.
 */
#include "TfrmFltBase.h"

#include "TfrmSelectFltCond.h"
#include "unt_AChipFunc.h"
#include "unt_AChipFunc_Base.h"
#include "unt_ExtIniFile.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <bit>

namespace dv {
namespace {
const QString kSystem = QStringLiteral("SYSTEM");
const QString kNoRange = QStringLiteral("无容错");
const QString kKeep = QStringLiteral("保留");
const QString kReject = QStringLiteral("滤除");

std::shared_ptr<TExtIniFile> settings() { return IniFile ? IniFile : TExtIniFile::AppSettings(); }

// A stored work-file or folder name that start-up has not made absolute yet.
QString absoluteInProgram(const QString& name) {
    // An empty name stays empty, since resolving it would yield a folder that was never
    // configured.
    if (name.isEmpty() || !QFileInfo(name).isRelative()) return name;
    return TShareFunc::AppFilePath(name);
}

// Hourglass while a type fills or reads its controls.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a
    // scope keeps it balanced even when reading a condition throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QSpinBox* spin(QWidget* parent, const char* name, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // setValue clamps to this range, so a larger number from a loaded text or from the assistant
    // ends at max.
    s->setRange(0, max);
    s->setEnabled(false);
    s->setMinimumWidth(64);
    return s;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in an input field from pressing one of the buttons.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

TfrmFltBase::TfrmFltBase(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmFltBase"));
    setWindowTitle(QStringLiteral("高级过滤"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    pageFlt = new QTabWidget(this);
    pageFlt->setObjectName(QStringLiteral("pageFlt"));

    // settings page: the type's controls, then the tolerance assistant
    tabFilter = new QWidget(pageFlt);
    tabFilter->setObjectName(QStringLiteral("tabFilter"));
    // A member, so that a derived type can place further widgets on the settings page.
    FFilterLayout = new QVBoxLayout(tabFilter);
    pnlEditor = new QWidget(tabFilter);
    pnlEditor->setObjectName(QStringLiteral("pnlEditor"));
    auto* editorLay = new QVBoxLayout(pnlEditor);
    editorLay->setContentsMargins(0, 0, 0, 0);
    FFilterLayout->addWidget(pnlEditor, 1);
    btnHisErr = button(tabFilter, "btnHisErr", QStringLiteral("容错助手"));
    auto* hisRow = new QHBoxLayout;
    hisRow->addStretch();
    hisRow->addWidget(btnHisErr);
    FFilterLayout->addLayout(hisRow);
    pageFlt->addTab(tabFilter, QStringLiteral(" 高级过滤设置 "));

    // simulation page
    tabFltValidate = new QWidget(pageFlt);
    tabFltValidate->setObjectName(QStringLiteral("tabFltValidate"));
    auto* simLay = new QVBoxLayout(tabFltValidate);
    auto* betRow = new QHBoxLayout;
    betRow->addWidget(label(tabFltValidate, QStringLiteral("单式投注结果：")));
    edtAChip = new QLineEdit(tabFltValidate);
    edtAChip->setObjectName(QStringLiteral("edtAChip"));
    betRow->addWidget(edtAChip, 1);
    btnComplexInput = button(tabFltValidate, "btnComplexInput", QStringLiteral("历史"));
    btnFltValidate = button(tabFltValidate, "btnFltValidate", QStringLiteral("模拟过滤"));
    betRow->addWidget(btnComplexInput);
    betRow->addWidget(btnFltValidate);
    simLay->addLayout(betRow);
    auto* resRow = new QHBoxLayout;
    resRow->addWidget(label(tabFltValidate, QStringLiteral("被滤除次数：")));
    lblFltTimes = label(tabFltValidate, QStringLiteral("0"), "lblFltTimes");
    resRow->addWidget(lblFltTimes);
    resRow->addSpacing(16);
    resRow->addWidget(label(tabFltValidate, QStringLiteral("本级容错：")));
    lblCanErr = label(tabFltValidate, kNoRange, "lblCanErr");
    resRow->addWidget(lblCanErr);
    resRow->addSpacing(16);
    resRow->addWidget(label(tabFltValidate, QStringLiteral("本级过滤结果：")));
    lblFltResult = label(tabFltValidate, kKeep, "lblFltResult");
    resRow->addWidget(lblFltResult);
    resRow->addStretch();
    simLay->addLayout(resRow);
    auto* lists = new QHBoxLayout;
    auto* grpCond = new QGroupBox(QStringLiteral("过滤条件"), tabFltValidate);
    auto* grpRes = new QGroupBox(QStringLiteral("校验结果"), tabFltValidate);
    lstFltValidate = new QListWidget(grpCond);
    lstFltValidate->setObjectName(QStringLiteral("lstFltValidate"));
    lstResult = new QListWidget(grpRes);
    lstResult->setObjectName(QStringLiteral("lstResult"));
    (new QVBoxLayout(grpCond))->addWidget(lstFltValidate);
    (new QVBoxLayout(grpRes))->addWidget(lstResult);
    lists->addWidget(grpCond, 3);
    lists->addWidget(grpRes, 1);
    simLay->addLayout(lists, 1);
    pageFlt->addTab(tabFltValidate, QStringLiteral(" 模拟过滤 "));

    // tool panel
    pnlTool = new QFrame(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* tool = new QHBoxLayout(pnlTool);
    tool->setContentsMargins(4, 4, 4, 4);
    chkCanErr = new QCheckBox(pnlTool);
    chkCanErr->setObjectName(QStringLiteral("chkCanErr"));
    edtCanErr1 = spin(pnlTool, "edtCanErr1", 10000);
    edtCanErr2 = spin(pnlTool, "edtCanErr2", 10000);
    Label6 = label(pnlTool, QStringLiteral("≤本级容错≤"), "Label6");
    Label6->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; eventFilter makes it a second way to open the tolerance
    // assistant.
    Label6->installEventFilter(this);
    chkCanSupErr = new QCheckBox(pnlTool);
    chkCanSupErr->setObjectName(QStringLiteral("chkCanSupErr"));
    edtCanSupErr1 = spin(pnlTool, "edtCanSupErr1", 100000);
    edtCanSupErr2 = spin(pnlTool, "edtCanSupErr2", 100000);
    lblSupErr = label(pnlTool, QStringLiteral("≤ 超容错 ≤"), "lblSupErr");
    tool->addWidget(chkCanErr);
    tool->addWidget(edtCanErr1);
    tool->addWidget(Label6);
    tool->addWidget(edtCanErr2);
    tool->addSpacing(12);
    tool->addWidget(chkCanSupErr);
    tool->addWidget(edtCanSupErr1);
    tool->addWidget(lblSupErr);
    tool->addWidget(edtCanSupErr2);
    tool->addStretch();
    btnLoad = button(pnlTool, "btnLoad", QStringLiteral("调出"));
    btnSave = button(pnlTool, "btnSave", QStringLiteral("保存"));
    btnOK = button(pnlTool, "btnOK", QStringLiteral("确 定"));
    btnClose = button(pnlTool, "btnClose", QStringLiteral("关 闭"));
    btnHelp = button(pnlTool, "btnHelp", QStringLiteral("帮 助"));
    for (QPushButton* b : {btnLoad, btnSave, btnOK, btnClose, btnHelp}) tool->addWidget(b);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pageFlt, 1);
    lay->addWidget(pnlTool);

    // super range: hidden until a type shows it
    for (QWidget* w : std::initializer_list<QWidget*>{chkCanSupErr, edtCanSupErr1, edtCanSupErr2, lblSupErr})
        w->setVisible(false);
    chkCanSupErr->setEnabled(false);

    connect(chkCanErr, &QCheckBox::toggled, this, &TfrmFltBase::chkCanErrClick);
    connect(chkCanSupErr, &QCheckBox::toggled, this, &TfrmFltBase::chkCanErrClick);
    // The lambda passes true explicitly. A direct connection would hand over the button's checked
    // state, which is false, and the success message would not appear.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(true); });
    connect(btnLoad, &QPushButton::clicked, this, &TfrmFltBase::btnLoadClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmFltBase::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmFltBase::btnHelpClick);
    connect(btnFltValidate, &QPushButton::clicked, this, &TfrmFltBase::btnFltValidateClick);
    connect(btnComplexInput, &QPushButton::clicked, this, &TfrmFltBase::btnComplexInputClick);
    connect(btnHisErr, &QPushButton::clicked, this, &TfrmFltBase::btnHisErrClick);
    // textEdited reports only typing by the user, so text set by code, such as a picked draw, does
    // not pass through the clean-up.
    connect(edtAChip, &QLineEdit::textEdited, this, [this] { TLotControl::CleanChipEdit(edtAChip); });
    // a row of one list selects the same row of the other
    connect(lstFltValidate, &QListWidget::currentRowChanged, this, [this](int row) {
        // The bounds are tested because the lists are filled and cleared one after the other and
        // can differ in length for a moment. The two handlers do not chase each other, since the
        // signal is sent only when the row really changes.
        if (row >= 0 && row < lstResult->count()) lstResult->setCurrentRow(row);
    });
    connect(lstResult, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < lstFltValidate->count()) lstFltValidate->setCurrentRow(row);
    });

    QString bet = DefaultSimulationBet();
    try {
        // If reading fails, bet keeps the default assigned above.
        bet = settings()->ReadString(SimulationSection(), QStringLiteral("edtAChip"), bet);
    } catch (const EFileError&) {
    }
    const int limit = edtAChip->maxLength();
    edtAChip->setText(bet.left(limit));
    // Brings the spin boxes into line with the check boxes before the first click.
    chkCanErrClick();
    resize(680, 460);
}

TfrmFltBase::~TfrmFltBase() = default;

// Serves as the key in condition files and as the name given to the tolerance assistant. Until
// FltName is set, the window title stands in for it.
QString TfrmFltBase::TypeKey() const { return FltName.isEmpty() ? windowTitle() : FltName; }

QWidget* TfrmFltBase::EditorHost() const { return pnlEditor; }

void TfrmFltBase::SetEditor(QWidget* editor) {
    if (!editor) return;
    QWidget* host = EditorHost();
    editor->setParent(host);
    // The host must have a layout; pnlEditor gets one in the constructor, and an override of the
    // host has to provide its own.
    host->layout()->addWidget(editor);
}

void TfrmFltBase::ShowSuperRange(bool show) {
    // The wish is kept in a flag because a child of a dialog that is not on screen reports itself
    // as invisible. chkCanErrClick therefore tests the flag and not the widgets.
    FSuperShown = show;
    for (QWidget* w : std::initializer_list<QWidget*>{chkCanSupErr, edtCanSupErr1, edtCanSupErr2, lblSupErr})
        w->setVisible(show);
    chkCanErrClick();
}

void TfrmFltBase::chkCanErrClick() {
    const bool own = chkCanErr->isChecked() && chkCanErr->isEnabled();
    edtCanErr1->setEnabled(own);
    edtCanErr2->setEnabled(own);
    // The engine reads an "S" line without an "E" line, so the super range stands on its own.
    chkCanSupErr->setEnabled(FSuperShown);
    const bool sup = chkCanSupErr->isEnabled() && chkCanSupErr->isChecked();
    edtCanSupErr1->setEnabled(sup);
    edtCanSupErr2->setEnabled(sup);
}

bool TfrmFltBase::CheckRange(int min, int max, bool showMessage) {
    // Equal bounds are valid and describe a single value.
    if (max >= min) return true;
    if (showMessage) TShareFunc::ShowWarningBox(QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！"), this);
    return false;
}

bool TfrmFltBase::CheckToleranceRanges() {
    // Only ranges that are switched on are checked, so leftover numbers in an inactive pair do not
    // block saving or closing. The focus goes to the minimum of the first wrong pair.
    if (chkCanErr->isChecked() && !CheckRange(edtCanErr1->value(), edtCanErr2->value(), true)) {
        edtCanErr1->setFocus();
        return false;
    }
    if (chkCanSupErr->isEnabled() && chkCanSupErr->isChecked()
        && !CheckRange(edtCanSupErr1->value(), edtCanSupErr2->value(), true)) {
        edtCanSupErr1->setFocus();
        return false;
    }
    return true;
}

QString TfrmFltBase::GetAideText() { return {}; }

// May return null when no creator is installed; the callers in this class then stop without a
// message.
std::unique_ptr<TFilter> TfrmFltBase::CreateFilter() { return FilterCreator ? FilterCreator() : nullptr; }

bool TfrmFltBase::ValidateSettings() { return true; }

void TfrmFltBase::LoadFilterText(const QString& text, bool replace) {
    // Blank text changes nothing at all, not even the tolerance boxes.
    if (text.trimmed().isEmpty()) return;
    QString rest = text;
    // One tolerance line at the front of rest: the line ends at the first CR, else at the
    // first ";" (the one-line form of ".flt" files).
    auto takeRange = [&rest](QChar letter, QCheckBox* check, QSpinBox* e1, QSpinBox* e2) {
        // In "E|1-3;S|2-9;rest" there is no CR, so the line ends at the semicolon at index 5 and
        // the text from index 6 remains.
        int end = int(rest.indexOf(u'\r'));
        if (end < 0) end = int(rest.indexOf(u';'));
        const QString line = end < 0 ? rest : rest.left(end);
        int32_t min = 0, max = 0;
        const bool on = TFilter::ParseErrRange(line, min, letter, max);
        // A missing line switches its range off, even when the conditions are only added to the
        // existing ones. The numbers in the spin boxes stay.
        check->setChecked(on);
        // The line is no range of this kind, so it stays in rest for the next call or for the
        // condition text.
        if (!on) return;
        e1->setValue(min);
        e2->setValue(max);
        if (end < 0) {
            rest.clear();
            return;
        }
        // In "E|1-3\r\nrest" the CR is at 5. The cut moves from 6 to 7 over the LF, so no empty
        // line is left in front.
        int cut = end + 1;
        if (cut < rest.size() && rest[cut] == u'\n') ++cut;
        rest.remove(0, cut);
    };
    // Only the front of the text is looked at, so the order must be the one SaveFilterText writes:
    // E before S.
    takeRange(u'e', chkCanErr, edtCanErr1, edtCanErr2);
    takeRange(u's', chkCanSupErr, edtCanSupErr1, edtCanSupErr2);
    chkCanErrClick();
    WaitCursor wait;
    SetConditionText(rest, replace);
}

// Writes a line for each active range, then the type's conditions. A range of 1 to 3 gives "E|1-3"
// and a line break; an inactive one leaves no line.
QString TfrmFltBase::SaveFilterText() {
    QString out;
    if (chkCanErr->isChecked())
        out += QStringLiteral("E|%1-%2\r\n").arg(edtCanErr1->value()).arg(edtCanErr2->value());
    if (chkCanSupErr->isEnabled() && chkCanSupErr->isChecked())
        out += QStringLiteral("S|%1-%2\r\n").arg(edtCanSupErr1->value()).arg(edtCanSupErr2->value());
    WaitCursor wait;
    return out + GetConditionText();
}

bool TfrmFltBase::EditFilter(TFilter& filter, TfrmFltBase& dialog) {
    // Set before the text is loaded, so that TypeKey already gives the filter's own name while the
    // controls are filled.
    dialog.FltName = filter.FltName;
    dialog.LoadFilterText(filter.FltText, true);
    dialog.setWindowTitle(filter.FltName);
    TModalSeam::Exec(&dialog);
    // The decision rests on Cancelled, which btnOKClick clears, and not on the result of the modal
    // run. A cancelled dialog leaves the filter's text as it was.
    if (dialog.Cancelled) return false;
    filter.FltText = dialog.SaveFilterText();
    return true;
}

// Mind the order of the numbers: the selected value stands between the two bounds.
void TfrmFltBase::FillRangeCombo(QComboBox* combo, int from, int selected, int to) {
    if (!combo) return;
    combo->clear();
    if (to >= from) {
        for (int v = from; v <= to; ++v) combo->addItem(QString::number(v));
    } else {
        // A smaller upper bound counts downwards, so from 5 to 3 lists 5, 4, 3.
        for (int v = from; v >= to; --v) combo->addItem(QString::number(v));
    }
    // A selected value outside the list gives index -1, which leaves the box without a selection.
    combo->setCurrentIndex(combo->findText(QString::number(selected)));
}

bool TfrmFltBase::AskClearBeforeLoad() {
    int mode = 0;
    try {
        mode = settings()->ReadInteger(kSystem, QStringLiteral("ClearFlt4Load"), 0);
    } catch (const EFileError&) {
    }
    // 1 means yes and 2 means no without asking. Any other number, a missing entry or unreadable
    // settings lead to the question.
    if (mode == 1) return true;
    if (mode == 2) return false;
    return TShareFunc::AskBox(QStringLiteral("导入文件前需要先清空原有数据吗？")) == QMessageBox::Yes;
}

bool TfrmFltBase::AskAddToBatchList() {
    int mode = 0;
    try {
        mode = settings()->ReadInteger(kSystem, QStringLiteral("SaveFlt2Batch"), 0);
    } catch (const EFileError&) {
    }
    // Read like the setting in AskClearBeforeLoad: 1 adds, 2 does not, anything else asks.
    if (mode == 1) return true;
    if (mode == 2) return false;
    return TShareFunc::AskBox(QStringLiteral("是否将保存后的文件添加到批量方案过滤文件列表中？")) == QMessageBox::Yes;
}

QString TfrmFltBase::FltCondFolder() {
    QString dir;
    try {
        // SaveCondFile stores the folder of the last saved file under this key, so open and save
        // dialogs start there. The chip folder is used until then.
        dir = settings()->ReadString(kSystem, QStringLiteral("FltCondPath"), QString()).trimmed();
    } catch (const EFileError&) {
    }
    if (dir.isEmpty()) dir = absoluteInProgram(ChipDir);
    return dir;
}

QString TfrmFltBase::LoadCondFile(const QString& typeName) {
    QString file;
    // A cancelled file dialog gives an empty text, which btnLoadClick takes as nothing to load.
    // Exceptions from the selection pass through to its handler.
    if (!OpenFileDialog(FltFileFilter(), FltCondFolder(), false, file)) return {};
    return TfrmSelectFltCond::SelectCondition(file, typeName);
}

bool TfrmFltBase::SaveCondFile(const QString& typeName, const QString& text, QString* error) {
    QString file;
    // Returning false without touching error means the user cancelled; after a failure the text is
    // filled. btnSaveClick tells the two apart that way.
    if (!SaveFileDialog(FltFileFilter(), FltCondFolder(), typeName, QStringLiteral("flt"), file)) return false;
    try {
        // Stored before the file is written, so the folder is remembered even if writing then
        // fails.
        settings()->WriteString(kSystem, QStringLiteral("FltCondPath"), QFileInfo(file).absolutePath() + u'/');
    } catch (const EFileError&) {
        // the folder is only a convenience
    }
    try {
        // The new file replaces the old one only once it is written whole.
        TShareFunc::SaveFileText(file, QStringLiteral("[过滤]\r\n") + typeName + u'=' + text + QStringLiteral("\r\n"));
        // The question comes only after the condition file has been written, so a failed save does
        // not add an entry to the list.
        if (AskAddToBatchList()) {
            const QString batFile = absoluteInProgram(LastBatFile);
            QString bat = TShareFunc::LoadFileText(batFile);
            const QString path = QDir::toNativeSeparators(file);
            if (!bat.isEmpty()) {
                // an entry never runs on into a last line that lacks its break
                if (!bat.endsWith(u'\n') && !bat.endsWith(u'\r')) bat += QStringLiteral("\r\n");
                // The first entry of a list is the bare path; each later one carries the prefix
                // "&1 0 ". Which form is used depends only on whether the list file was empty.
                bat += QStringLiteral("&1 0 ") + path + QStringLiteral("\r\n");
            } else {
                bat = path + QStringLiteral("\r\n");
            }
            TShareFunc::SaveFileText(batFile, bat);
        }
    } catch (const EFileError& e) {
        if (error) *error = e.Message();
        return false;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

void TfrmFltBase::btnSaveClick(bool fromButton) {
    if (!CheckToleranceRanges()) return;
    // A condition takes a single "name=" line in the file, so line breaks become semicolons:
    // "E|1-3" and "abc" on two lines are saved as "E|1-3;abc". LoadFilterText reads this form too.
    const QString text = SaveFilterText().replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    QString error;
    if (SaveCondFile(TypeKey(), text, &error)) {
        if (fromButton) TShareFunc::ShowInfoBox(QStringLiteral("用户定义过滤条件保存成功!"), this);
    } else if (!error.isEmpty()) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + error, this);
    }
}

void TfrmFltBase::btnLoadClick() {
    try {
        const QString text = LoadCondFile(TypeKey());
        // The question about clearing is asked only once there is a text to load; the answer
        // decides between replacing and adding.
        if (!text.isEmpty()) LoadFilterText(text, AskClearBeforeLoad());
    } catch (const std::exception&) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，打开文件失败！\r\n文件格式错误或文件已损坏！"), this);
    }
}

void TfrmFltBase::btnOKClick() {
    // EditFilter reads the controls after the dialog has closed, so everything must be valid by
    // now. A failed check leaves the dialog open with Cancelled unchanged.
    if (!CheckToleranceRanges()) return;
    if (!ValidateSettings()) return;
    Cancelled = false;
    accept();
}

void TfrmFltBase::btnCloseClick() { reject(); }

void TfrmFltBase::btnHelpClick() { TLotControl::ShowHelp(HelpContext); }

void TfrmFltBase::btnFltValidateClick() {
    const QString bet = edtAChip->text().trimmed();
    const int limit = edtAChip->maxLength();
    // Comparing with a fresh QLineEdit shows whether a type has set its own length limit. If so,
    // the bet must fill it exactly; otherwise it must have 22 characters, as "01 02 03 04 05 + 01
    // 02" has.
    const bool limited = limit != QLineEdit().maxLength();
    bool wrong = limited ? bet.size() != limit : bet.size() != 22;
    TBinChipF chip{};
    if (!wrong) {
        // A bet of the right length must also be one single bet of valid numbers.
        try {
            TAChipFunc::StrToBinChip(bet, chip);
            const uint64_t mask = ChipMask(chip);
            // The front numbers occupy bits 0 to 34 and the back numbers bits 40 to 51. Exactly
            // five and two bits must be set, so a repeated number is refused: 01 01 02 03 04 sets
            // only four front bits.
            constexpr uint64_t front = (uint64_t(1) << 35) - 1;
            constexpr uint64_t back = uint64_t(0xFFF) << 40;
            wrong = std::popcount(mask & front) != 5 || std::popcount(mask & back) != 2;
        } catch (const std::exception&) {
            wrong = true;
        }
    }
    if (wrong) {
        edtAChip->setFocus();
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，所设置的投注结果错误，请重新设置！\r\n\r\n"
                                                  "请按数字格式输入一个单式投注结果，例如：\r\n"
                                                  "● 01 02 03 04 05 + 01 02"),
                                   this);
        return;
    }
    if (!CheckToleranceRanges()) return;
    std::unique_ptr<TFilter> filter = CreateFilter();
    if (!filter) return;
    // The panel's ranges take part, so the verdict is the one the run reaches with this filter.
    filter->FltText = SaveFilterText();
    // Prepare works on the text assigned above and has to succeed before the filter is asked about
    // the bet.
    if (!filter->Prepare()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，过滤条件未设置或设置错误!"), this);
        return;
    }
    // The members change only after all checks have passed, so a refused attempt keeps the
    // previous bet.
    FltChipF = chip;
    TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
    const TBetText text(bet);
    // Two separate results are needed: the count on the page comes from ExplainChip, the list rows
    // come from DebugChip.
    TDebugResult raw;
    filter->ExplainChip(text, true, raw);
    TDebugResult result;
    filter->DebugChip(text, true, result);
    lstFltValidate->clear();
    lstResult->clear();
    // Caption and value are added as a pair, so equal row numbers belong together. The linked
    // selection of the two lists relies on this.
    for (const auto& line : result.Lines) {
        lstFltValidate->addItem(line.Caption);
        lstResult->addItem(line.Value);
    }
    lblFltTimes->setText(QString::number(raw.ErrCount));
    if (chkCanErr->isChecked())
        lblCanErr->setText(QStringLiteral("%1 - %2").arg(edtCanErr1->value()).arg(edtCanErr2->value()));
    else
        lblCanErr->setText(kNoRange);
    // The filter itself gives the verdict, as its text includes the ranges; the count shown above
    // does not decide it. Anything above 0 means rejected.
    lblFltResult->setText(filter->GetErrCount(text) > 0 ? kReject : kKeep);
}

void TfrmFltBase::btnComplexInputClick() {
    QString draw = TFltDialogHooks::PickDraw();
    // No draw was chosen, so the present bet stays.
    if (draw.isEmpty()) return;
    const int limit = edtAChip->maxLength();
    edtAChip->setText(draw.left(limit));
}

void TfrmFltBase::btnHisErrClick() {
    if (!TFltDialogHooks::HasErrAssistant()) {
        TShareFunc::ShowInfoBox(TFltDialogHooks::ErrAssistantMissingText(), this);
        return;
    }
    std::unique_ptr<TFilter> filter = CreateFilter();
    if (!filter) return;
    // Unlike the simulation, this passes the conditions without the range lines, because the
    // tolerance range is what the assistant is asked to find.
    filter->FltText = GetConditionText();
    if (!filter->Prepare()) {
        TShareFunc::ShowWarningBox(QStringLiteral("过滤条件为空或设置错误，请检查后重试！"), this);
        return;
    }
    const QString answer = TFltDialogHooks::ShowFilterErr(*filter, TypeKey(), HelpContext);
    const int p = int(answer.indexOf(u'~'));
    // The tilde must follow at least one character, so both a missing tilde and "~5" are refused.
    // "2~6" has it at 1 and gives 2 and 6.
    if (p < 1) return;
    int32_t min = 0, max = 0;
    // Both halves must parse before a control is touched, so a bad answer cannot leave half a
    // range behind.
    if (!ParseInt32(answer.left(p), min) || !ParseInt32(answer.mid(p + 1, 100), max)) return;
    chkCanErr->setChecked(true);
    edtCanErr1->setValue(min);
    edtCanErr2->setValue(max);
    // Needed even though ticking the box has its own handler, which does not run when the box was
    // already ticked.
    chkCanErrClick();
}

void TfrmFltBase::showEvent(QShowEvent* event) {
    TfrmFileBase::showEvent(event);
    // A dialog that is shown again starts on the settings page, whichever page was open last.
    pageFlt->setCurrentIndex(0);
}

// accept, reject and closing the window all end in done, so the bet is remembered however the
// dialog is left. A write error is ignored and does not keep the window open.
void TfrmFltBase::done(int result) {
    try {
        settings()->WriteString(SimulationSection(), QStringLiteral("edtAChip"), edtAChip->text());
    } catch (const EFileError&) {
    }
    TfrmFileBase::done(result);
}

bool TfrmFltBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label6) {
        switch (event->type()) {
        case QEvent::Enter: Label6->setStyleSheet(QStringLiteral("color: blue;")); break;
        case QEvent::Leave: Label6->setStyleSheet(QString()); break;
        case QEvent::MouseButtonRelease:
            // The cast relies on the event type tested by the case. The event is still passed on
            // below, so the label handles it as usual.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) btnHisErrClick();
            break;
        default: break;
        }
    }
    return TfrmFileBase::eventFilter(watched, event);
}

} // namespace dv
