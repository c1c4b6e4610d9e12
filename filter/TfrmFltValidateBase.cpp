/*
 * Checks bets against the loaded filters and shows the outcome as an HTML page that can be printed
 * or saved. RunValidation puts the chosen bets into a work file, calls the virtual BuildReport of
 * the concrete window, and passes the result to ShowPage when it is a page, or to a warning box
 * when it is an error text. Printing and saving depend on the page path that ShowPage keeps, so
 * they need a successful run first. The filter factory and the result stream are shared by the
 * windows through file-level pointers, and the work files lie in one folder. The batch windows
 * build their own factory for each run and need SetProjects beforehand.
 */
#include "TfrmFltValidateBase.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"
#include "unt_IssueBoxes.h"

#include "TfrmProgress.h"
#include "unt_AChipFunc_Base.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace dv {
namespace {

// Neither pointer is owned here: they are stored as given and not deleted, so whoever sets one
// must keep the object alive until it is replaced or set to null. Both may be null, and the
// readers test for that.
TFilterFactoryBase* g_factory = nullptr;
TChipStream* g_result = nullptr;

// Returns the widget it was given, so creation and naming fit in one expression and the concrete
// type is kept for the member pointer.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Yields null when the settings file cannot be opened, so a caller must test the pointer. The
// dialog then keeps working with its built-in values and saves nothing.
std::shared_ptr<TExtIniFile> Settings() {
    try {
        return TExtIniFile::AppSettings();
    } catch (const EFileError&) {
        return nullptr;
    }
}

const QString kSection = QStringLiteral("frmFltValidate");
constexpr int kBetLimit = 14; // the front zone: 3 x 5 - 1

// The work copy of a bet list in the program folder.
QString WorkFile(const QString& name) {
    // An absolute name passes through unchanged. Only a relative one gets the program folder in
    // front, so the result does not depend on the current directory.
    QString f = name;
    if (QFileInfo(f).isRelative()) f = TAppPath::ProgramFolder() + u'/' + f;
    return f;
}

} // namespace

// Affects validation windows that are already open too, because the pointer is read anew at each
// run and not kept per window.
void TfrmFltValidateBase::SetFilterFactory(TFilterFactoryBase* factory) { g_factory = factory; }
TFilterFactoryBase* TfrmFltValidateBase::FilterFactory() { return g_factory; }
void TfrmFltValidateBase::SetResultStream(TChipStream* stream) { g_result = stream; }

TfrmFltValidateBase::TfrmFltValidateBase(QWidget* parent) : TfrmFileBase(parent) {
    setWindowTitle(QStringLiteral("过滤校验"));
    auto* root = new QVBoxLayout(this);
    pageValidate = named(new QTabWidget, "pageValidate");
    root->addWidget(pageValidate);

    auto* p0 = new QWidget;
    auto* l0 = new QHBoxLayout(p0);
    edtAChip = named(new QLineEdit, "edtAChip");
    edtAChip->setMaxLength(kBetLimit);
    // Five characters hold two two-digit numbers and a space, as in "01 02". The validator also
    // accepts shorter input so that the user can type it step by step; GetValidateBet decides
    // whether it is complete.
    edtSpecCode = named(new QLineEdit, "edtSpecCode");
    edtSpecCode->setMaxLength(5);
    edtSpecCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,5}")), edtSpecCode));
    edtSpecCode->setMaximumWidth(70);
    chkValidateAll = named(new QCheckBox(QStringLiteral("显示全部校验结果")), "chkValidateAll");
    chkValidateAll->setChecked(true);
    btnComplexInput = named(new QPushButton(QStringLiteral("历史")), "btnComplexInput");
    btnValidate = named(new QPushButton(QStringLiteral("开始校验")), "btnValidate");
    l0->addWidget(edtAChip);
    l0->addWidget(new QLabel(QStringLiteral("+")));
    l0->addWidget(edtSpecCode);
    l0->addWidget(chkValidateAll);
    l0->addWidget(btnComplexInput);
    l0->addStretch();
    l0->addWidget(btnValidate);
    pageValidate->addTab(p0, QStringLiteral(" 单注校验 "));

    auto* p1 = new QWidget;
    auto* l1 = new QHBoxLayout(p1);
    l1->addWidget(new QLabel(QStringLiteral("过滤前校验：对当前投注结果进行过滤校验。")));
    chkValidateAll2 = named(new QCheckBox(QStringLiteral("显示全部校验结果")), "chkValidateAll2");
    btnValidate1 = named(new QPushButton(QStringLiteral("开始校验")), "btnValidate1");
    l1->addWidget(chkValidateAll2);
    l1->addStretch();
    l1->addWidget(btnValidate1);
    pageValidate->addTab(p1, QStringLiteral(" 过滤前校验 "));

    auto* p2 = new QWidget;
    auto* l2 = new QHBoxLayout(p2);
    l2->addWidget(new QLabel(QStringLiteral("被滤除注校验：对最近一次被滤除的投注结果进行过滤校验。")));
    btnValidate2 = named(new QPushButton(QStringLiteral("开始校验")), "btnValidate2");
    l2->addStretch();
    l2->addWidget(btnValidate2);
    pageValidate->addTab(p2, QStringLiteral(" 被滤除注校验 "));

    auto* p3 = new QWidget;
    auto* l3 = new QHBoxLayout(p3);
    l3->addWidget(new QLabel(QStringLiteral("校验期号范围：")));
    cbxIssueMin = named(new QComboBox, "cbxIssueMin");
    cbxIssueMax = named(new QComboBox, "cbxIssueMax");
    chkIncBlue = named(new QCheckBox(QStringLiteral("包含蓝球")), "chkIncBlue");
    chkIncBlue->setChecked(true);
    chkIncBlue->setVisible(false);
    btnValidateHis = named(new QPushButton(QStringLiteral("开始校验")), "btnValidateHis");
    l3->addWidget(cbxIssueMin);
    l3->addWidget(new QLabel(QStringLiteral("-")));
    l3->addWidget(cbxIssueMax);
    l3->addWidget(chkIncBlue);
    l3->addStretch();
    l3->addWidget(btnValidateHis);
    pageValidate->addTab(p3, QStringLiteral(" 历史开奖校验 "));
    // Must follow the addTab calls, since it addresses the page by index 3. Hiding keeps the tab's
    // index, so the page numbers 0 to 3 used elsewhere stay valid.
    SetHistoryPageVisible(false);

    web1 = named(new QTextBrowser, "web1");
    // Without this a click on a link would make the browser load the target and replace the
    // report.
    web1->setOpenLinks(false);
    root->addWidget(web1, 1);
    auto* bottom = new QHBoxLayout;
    prgValidate = named(new QProgressBar, "prgValidate");
    prgValidate->setRange(0, 100);
    prgValidate->setValue(0);
    prgValidate->setTextVisible(false);
    bottom->addWidget(prgValidate, 1);
    btnSave = named(new QPushButton(QStringLiteral("保存")), "btnSave");
    btnPrint = named(new QPushButton(QStringLiteral("打印")), "btnPrint");
    btnPrintView = named(new QPushButton(QStringLiteral("预览")), "btnPrintView");
    btnClose = named(new QPushButton(QStringLiteral("关闭")), "btnClose");
    btnHelp = named(new QPushButton(QStringLiteral("帮助")), "btnHelp");
    for (QPushButton* b : {btnSave, btnPrint, btnPrintView, btnClose, btnHelp}) bottom->addWidget(b);
    root->addLayout(bottom);

    // The number is both the tab index and the choice of bet source in RunValidation. The history
    // button is not connected here, because only TfrmFltValidate has a handler for it.
    connect(btnValidate, &QPushButton::clicked, this, [this] { RunValidation(0); });
    connect(btnValidate1, &QPushButton::clicked, this, [this] { RunValidation(1); });
    connect(btnValidate2, &QPushButton::clicked, this, [this] { RunValidation(2); });
    connect(btnComplexInput, &QPushButton::clicked, this, [this] {
        const QString bet = TFltDialogHooks::PickDraw();
        if (!bet.isEmpty()) SetValidateBet(bet);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnPrintView, &QPushButton::clicked, this, [this] { btnPrintViewClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    setProperty("HelpContext", help::FltValidate);
    connect(btnHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::FltValidate); });

    if (auto ini = Settings()) {
        // A missing entry gives 30 issues, and a stored 0 or negative value is raised to 1. It is
        // read in the base constructor so that a derived constructor can already call
        // FillIssueBoxes.
        IssueSpan = std::max(1, ini->ReadInteger(QStringLiteral("LotStat"), QStringLiteral("DefaultIssues"), 30));
    }
    resize(760, 560);
}

TfrmFltValidateBase::~TfrmFltValidateBase() = default;

QString TfrmFltValidateBase::SpecCodeSection() const {
    // The plain and the history window share one section, while the batch windows each remember
    // their back zone under their own object name. The front zone is stored in the common section
    // for all of them.
    return objectName() == QStringLiteral("frmHisValidate") || objectName().isEmpty() ? kSection : objectName();
}

void TfrmFltValidateBase::SetHistoryPageVisible(bool on) { pageValidate->setTabVisible(3, on); }

// Gives an empty string unless the trimmed front zone has exactly 14 characters, as "01 02 03 04
// 05" has. Only the length is tested, not the digits. A back zone of another length than 5 is
// dropped without a message: with "01" there, the front zone alone is returned.
QString TfrmFltValidateBase::GetValidateBet() {
    const QString front = edtAChip->text().trimmed();
    if (front.size() != kBetLimit) return QString();
    const QString back = edtSpecCode->text().trimmed();
    // A back zone is checked only when it is complete.
    if (back.size() == 5) return TAChipFuncBase::JoinChipStr(front, back);
    return front;
}

void TfrmFltValidateBase::SetValidateBet(const QString& text) {
    QString front, back;
    if (TAChipFuncBase::SplitChipStr(text, front, back)) {
        edtAChip->setText(front.trimmed().left(kBetLimit));
        edtSpecCode->setText(back.trimmed().left(5));
    } else {
        // Text that cannot be split fills only the front zone, cut to 14 characters: "01 02 03 04
        // 05 06 07 08" becomes "01 02 03 04 05". The back zone keeps what it had.
        edtAChip->setText(text.trimmed().left(kBetLimit));
    }
}

void TfrmFltValidateBase::showEvent(QShowEvent* e) {
    TfrmFileBase::showEvent(e);
    // Show events also come when a window is restored, and loading again would overwrite what the
    // user has typed. SaveSettings clears the flag, so the next opening loads the stored bet anew.
    if (m_Shown) return;
    m_Shown = true;
    m_Saved = false;
    if (auto ini = Settings()) {
        SetValidateBet(ini->ReadString(kSection, QStringLiteral("edtAChip"), QStringLiteral("01 02 03 04 05 06 07 08")));
        // Comes after SetValidateBet on purpose: the back zone just taken from the stored bet
        // serves as the default, and a value in the window's own section overrides it.
        edtSpecCode->setText(ini->ReadString(SpecCodeSection(), QStringLiteral("edtSpecCode"), edtSpecCode->text()).left(5));
    }
    web1->clear();
}

// Closing a dialog can reach this twice, through closeEvent and through done. The flags let only
// the first call after a show write anything.
void TfrmFltValidateBase::SaveSettings() {
    if (m_Saved || !m_Shown) return;
    m_Saved = true;
    m_Shown = false;
    if (auto ini = Settings()) {
        try {
            const QString bet = GetValidateBet();
            // An incomplete front zone is not written, so the last complete bet stays stored. The
            // back zone below is written even when empty or partial.
            if (!bet.isEmpty()) ini->WriteString(kSection, QStringLiteral("edtAChip"), bet);
            ini->WriteString(SpecCodeSection(), QStringLiteral("edtSpecCode"), edtSpecCode->text());
        } catch (const EFileError&) {
        }
    }
}

void TfrmFltValidateBase::closeEvent(QCloseEvent* e) {
    SaveSettings();
    TfrmFileBase::closeEvent(e);
}

void TfrmFltValidateBase::done(int r) {
    SaveSettings();
    TfrmFileBase::done(r);
}

void TfrmFltValidateBase::FillIssueBoxes() { FillIssueRangeBoxes(cbxIssueMin, cbxIssueMax, CurIssue, IssueSpan); }

// Passed as a callback in the report options and asked with the number of bets. Any answer but Yes
// counts as a refusal.
bool TfrmFltValidateBase::ConfirmLargePage(int64_t bets) {
    return TShareFunc::AskBox(QStringLiteral("需要校验的投注共有 %1 注，生成的校验页面会很大，需要较长的时间，确实要继续吗？")
                                  .arg(bets)) == QMessageBox::Yes;
}

TFltValidateReport::TOptions TfrmFltValidateBase::ReportOptions() const {
    TFltValidateReport::TOptions o;
    o.ConfirmLarge = ConfirmLargePage;
    return o;
}

// Page 0 checks the typed bet, page 1 the current result, and any other value the bets filtered
// out last. The batch windows reuse this whole sequence and replace only BuildReport.
void TfrmFltValidateBase::RunValidation(int page) {
    pageValidate->setCurrentIndex(page);
    ResetDllPathList();
    QString betFile;
    bool showAll = false;
    if (page == 0) {
        const QString bet = GetValidateBet();
        if (bet.isEmpty()) {
            TShareFunc::ShowWarningBox(QStringLiteral("请录入完整的单式投注结果后执行单注校验！"));
            edtAChip->setFocus();
            return;
        }
        betFile = WorkFile(TempTZFile);
        // Removed first so that the stream does not start on the bets of an earlier run.
        QFile::remove(betFile);
        try {
            // The stream is local to the try block, so it is destroyed before BuildReport reads
            // the file.
            TChipStream s(betFile);
            s.AppendChipText(bet);
        } catch (const std::exception&) {
            TShareFunc::ShowWarningBox(QStringLiteral("对不起，过滤校验失败！\r\n") +
                                       QStringLiteral("投注号码格式错误：%1").arg(bet));
            return;
        }
        showAll = chkValidateAll->isChecked();
    } else if (page == 1) {
        betFile = WorkFile(TempTZFile);
        try {
            // A registered result stream takes precedence, since it holds the bets in memory.
            // Without one, the current bet file is copied.
            if (g_result) {
                g_result->SaveToFile(betFile);
            } else {
                // QFile::copy refuses to overwrite, so an old work file would make the copy fail.
                QFile::remove(betFile);
                const QString cur = WorkFile(CurTZFile);
                if (QFileInfo::exists(cur) && !QFile::copy(cur, betFile))
                    throw EFileError(betFile, QStringLiteral("无法复制投注结果：%1").arg(betFile));
            }
        } catch (const EFileError& e) {
            TShareFunc::ShowWarningBox(QStringLiteral("对不起，过滤校验失败！\r\n") + e.Message());
            return;
        }
        // Reached without a work file when there was no current bet file to copy. BuildReport then
        // gets that file's name and can report it as missing.
        if (!QFileInfo::exists(betFile)) betFile = WorkFile(CurTZFile);
        showAll = chkValidateAll2->isChecked();
    } else {
        betFile = WorkFile(FltTZFile);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = BuildReport(betFile, showAll);
    QApplication::restoreOverrideCursor();
    // BuildReport returns one string for both outcomes. It counts as a page only if the file
    // exists and its name ends in lower-case ".htm"; other text is shown as an error, and an empty
    // string ends the run silently.
    if (!text.isEmpty() && QFileInfo::exists(text) && text.endsWith(QStringLiteral(".htm"))) ShowPage(text);
    else if (!text.isEmpty()) TShareFunc::ShowWarningBox(QStringLiteral("对不起，过滤校验失败！\r\n") + text);
}

// Size in bytes, 4,194,304 by default. A page of exactly this size is still shown whole.
qint64 TfrmFltValidateBase::ShownPageLimit = 4 * 1024 * 1024;

void TfrmFltValidateBase::ShowPage(const QString& path) {
    // Set before anything is displayed, because saving copies this file and printing takes a
    // non-empty path as the sign that a page exists.
    m_PagePath = path;
    prgValidate->setValue(10);
    // A page of hundreds of thousands of bets would take the browser many gigabytes and minutes:
    // only its head is shown, cut after a whole table; "保存" still copies the whole file.
    QFile file(path);
    const qint64 size = file.size();
    QByteArray bytes;
    if (size > ShownPageLimit && file.open(QIODevice::ReadOnly)) {
        bytes = file.read(ShownPageLimit);
        const qsizetype end = bytes.lastIndexOf("</table>");
        // Adds the 8 characters of the tag, as sizeof also counts the closing zero: a tag found at
        // 1000 leaves 1008 bytes. Ending on a tag also avoids splitting a two-byte GBK character.
        // If no table end is found, the cut stays at the limit.
        if (end >= 0) bytes.truncate(end + qsizetype(sizeof("</table>") - 1));
        // The notice is converted to GBK before it is appended, because the joined bytes are
        // decoded together below. A file of 10,485,760 bytes is reported as 10.0 MB.
        bytes += TTextFile::ToGbk(
            QStringLiteral("\r\n<p align=center><font color=red>校验页面共 %1 MB，这里只显示了开头的一部分；"
                           "完整的校验结果请按[保存]按钮保存后查看。</font></p>\r\n</body></html>")
                .arg(double(size) / (1024 * 1024), 0, 'f', 1));
    } else {
        bytes = TTextFile::ReadBytes(path);
    }
    web1->setHtml(TTextFile::FromGbk(bytes));
    prgValidate->setValue(0);
}

// Prints the document in the browser, not the file, so a page that was shortened for display is
// printed shortened. False means that no page has been made yet.
bool TfrmFltValidateBase::PrintTo(QPrinter& printer) {
    if (m_PagePath.isEmpty()) return false;
    web1->document()->print(&printer);
    return true;
}

void TfrmFltValidateBase::btnPrintClick() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        TShareFunc::ShowErrorBox(NoPrinterText());
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (TModalSeam::Exec(&dialog) != QDialog::Accepted) return;
    if (!PrintTo(printer)) TShareFunc::ShowErrorBox(NoPrinterText());
}

void TfrmFltValidateBase::btnPrintViewClick() {
    if (m_PagePath.isEmpty()) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，执行打印预览时出现未知错误！"));
        return;
    }
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for painting again when its layout changes, so the handler renders to the
    // printer it is handed each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    TModalSeam::Exec(&preview);
}

void TfrmFltValidateBase::btnSaveClick() {
    if (m_PagePath.isEmpty() || !QFileInfo::exists(m_PagePath)) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，执行保存操作时出现未知错误！"));
        return;
    }
    QString file;
    if (!SaveFileDialog(QStringLiteral("网页文件(*.htm)|*.htm"), ChipDir, windowTitle(), QStringLiteral("htm"), file))
        return;
    // The bytes are copied without decoding, so the saved page keeps its GBK encoding and its full
    // length.
    if (!TTextFile::WriteBytes(file.trimmed(), TTextFile::ReadBytes(m_PagePath)))
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，执行保存操作时出现未知错误！"));
}

// ---------------------------------------------------------------------------------------------

TfrmFltValidate::TfrmFltValidate(QWidget* parent, bool history) : TfrmFltValidateBase(parent) {
    // The name does more than label the window: ShowValidate finds an open window by it, and
    // SpecCodeSection picks the settings section from it.
    setObjectName(history ? QStringLiteral("frmHisValidate") : QStringLiteral("frmFltValidate"));
    chkIncBlue->setVisible(true);
    connect(btnValidateHis, &QPushButton::clicked, this, [this] { btnValidateHisClick(); });
    if (history) {
        SetHistoryPageVisible(true);
        FillIssueBoxes();
    }
}

QString TfrmFltValidate::BuildReport(const QString& betFile, bool showAll) {
    // The factory is dereferenced below, so a missing one has to be answered here. RunValidation
    // shows the returned sentence as a warning.
    if (!FilterFactory()) return QStringLiteral("对不起，请先设置过滤条件！");
    TFltValidateReport::TOptions o = ReportOptions();
    const TValidateResult r = TFltValidateReport::BuildFilterPage(*FilterFactory(), betFile, showAll,
                                                                  WorkFile(FltCheckFile), *TfrmProgress::Instance(), o);
    TfrmProgress::Instance()->hide();
    return r.Text;
}

void TfrmFltValidate::btnValidateHisClick() {
    pageValidate->setCurrentIndex(3);
    if (!FilterFactory()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，过滤校验失败！\r\n对不起，请先设置过滤条件！"));
        return;
    }
    QString a = cbxIssueMin->currentText(), b = cbxIssueMax->currentText();
    // The issues are compared as text, which matches number order as long as they have equal
    // width: "24010" and "24009" are swapped. The user may therefore choose the ends in either
    // order.
    if (b < a) std::swap(a, b);
    TArrIssue draws;
    TLotIssueOne::GetIssueInfos(a, b, draws); // newest first
    // Turned round so that the report runs from the oldest draw to the newest.
    std::reverse(draws.begin(), draws.end());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TValidateResult r = TFltValidateReport::BuildHistoryPage(*FilterFactory(), draws, chkIncBlue->isChecked(),
                                                                   WorkFile(FltCheckFile), *TfrmProgress::Instance());
    TfrmProgress::Instance()->hide();
    QApplication::restoreOverrideCursor();
    // This result is taken directly and not through BuildReport, so the Ok flag tells a page from
    // an error text. A failure with no text shows nothing.
    if (r.Ok) ShowPage(r.Text);
    else if (!r.Text.isEmpty()) TShareFunc::ShowWarningBox(QStringLiteral("对不起，过滤校验失败！\r\n") + r.Text);
}

// Reuses a window of the wanted kind if one exists, so repeated calls do not pile up windows. Page
// 3 has its own window with the history tab; the other pages share one. The window has no parent
// and is modeless, so the call returns at once.
TfrmFltValidate* TfrmFltValidate::ShowValidate(int page) {
    const QString name = page == 3 ? QStringLiteral("frmHisValidate") : QStringLiteral("frmFltValidate");
    TfrmFltValidate* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        // The cast gives null for a widget of another class that happens to bear the name, and the
        // search goes on.
        if (t->objectName() == name) w = qobject_cast<TfrmFltValidate*>(t);
        if (w) break;
    }
    if (!w) w = new TfrmFltValidate(nullptr, page == 3);
    w->pageValidate->setCurrentIndex(std::clamp(page, 0, 3));
    w->setModal(false);
    w->show();
    QApplication::processEvents();
    w->raise();
    w->activateWindow();
    return w;
}

TfrmBatchFltValidate::TfrmBatchFltValidate(QWidget* parent) : TfrmFltValidateBase(parent) {
    // Also gives this window its own settings section for the back zone.
    setObjectName(QStringLiteral("frmBatchFltValidate"));
    setWindowTitle(QStringLiteral("批量方案过滤校验"));
}

// Only stores the values. They take effect at the next run, because BuildReport sets up a new
// factory each time.
void TfrmBatchFltValidate::SetProjects(const TArrFltProject& projects, bool on, int32_t min, int32_t max) {
    m_Projects = projects;
    m_On = on;
    m_Min = min;
    m_Max = max;
}

QString TfrmBatchFltValidate::BuildReport(const QString& betFile, bool) {
    // Tested first so that the projects are not prepared when there is nothing to check. The
    // show-all choice is ignored by the batch pages.
    if (!QFileInfo::exists(betFile)) return TFltValidateReport::MissingBetsText(betFile);
    TBatchFltFactory batch;
    batch.SetProjects(m_Projects, m_On, m_Min, m_Max);
    // PrepareAll has to succeed before the page is built. On failure the message names the project
    // file at FailedIndex, with a negative index raised to 0.
    if (!batch.PrepareAll())
        return BatchText::RunPrepareError() + m_Projects[size_t(std::max(0, batch.FailedIndex))].FileName;
    const TValidateResult r = TFltValidateReport::BuildBatchPage(batch, betFile, WorkFile(FltCheckFile),
                                                                 *TfrmProgress::Instance(), ReportOptions());
    TfrmProgress::Instance()->hide();
    return r.Text;
}

TfrmBatBatFltValidate::TfrmBatBatFltValidate(QWidget* parent) : TfrmFltValidateBase(parent) {
    setObjectName(QStringLiteral("frmBatBatFltValidate"));
    setWindowTitle(QStringLiteral("批量批量方案过滤校验"));
}

// Takes batch files where the plain batch window takes single projects; they too are only kept
// until the next run.
void TfrmBatBatFltValidate::SetProjects(const TArrFltProject& batchFiles, bool on, int32_t min, int32_t max) {
    m_Projects = batchFiles;
    m_On = on;
    m_Min = min;
    m_Max = max;
}

QString TfrmBatBatFltValidate::BuildReport(const QString& betFile, bool) {
    if (!QFileInfo::exists(betFile)) return TFltValidateReport::MissingBetsText(betFile);
    TBatBatFltFactory batches;
    batches.SetProjects(m_Projects, m_On, m_Min, m_Max);
    // Here the factory supplies the whole error text itself, so no file name is added.
    if (!batches.PrepareAll()) return batches.LastError;
    const TValidateResult r = TFltValidateReport::BuildBatBatPage(batches, betFile, WorkFile(FltCheckFile),
                                                                  *TfrmProgress::Instance(), ReportOptions());
    TfrmProgress::Instance()->hide();
    return r.Text;
}

} // namespace dv
