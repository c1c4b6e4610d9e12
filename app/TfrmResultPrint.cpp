/*
 * Builds the window that sends the current bet result out: to the ticket programs, to a text
 * viewer or to a spreadsheet file, and can print the bet and filter settings as text. The buttons
 * fetch the shared result stream at the moment of the click and pass it to TBetOutput, with the
 * format choices packed by Layout where text is written. Text output takes the way through a work
 * file that OpenViewer shows. Format choices are loaded at the end of construction and saved when
 * the dialog finishes.
 */
#include "TfrmResultPrint.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "TfrmMainBase.h"
#include "TfrmTextViewer.h"
#include "unt_AppPath.h"
#include "unt_BetOutput.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace dv {
namespace {
const char* const kSection = "frmResultPrint";
// The settings keep the chosen index and Layout reads the text as a number. Entries must therefore
// stay whole numbers, and inserting one in the middle would shift what a saved index means.
const QStringList kRowDis = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "50", "100", "1000", "10000", "100000"};
// The name is for lookup; LoadSettings and SaveSettings spell the combo keys out themselves, so a
// rename has to be made there too.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}
// For the three boxes of the settings group this name is also the key under which the state is
// saved.
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool on) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}
} // namespace

TfrmPrintBase::TfrmPrintBase(QWidget* parent) : TfrmBase(parent) { setWindowTitle(QStringLiteral("打印投注")); }

// Everything is created before LoadSettings runs at the end, because an index can be selected only
// in a combo that already has its items. main is kept but not owned and may be null;
// btnPrintSetClick checks it.
TfrmResultPrint::TfrmResultPrint(TfrmMainBase* main, QWidget* parent) : TfrmPrintBase(parent), main_(main) {
    setObjectName("frmResultPrint");
    setWindowTitle(QStringLiteral("投注结果打印"));
    auto* h = new QHBoxLayout(this);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName("pgcMain");
    h->addWidget(pgcMain, 1);

    auto* p1 = new QWidget(pgcMain);
    auto* v1 = new QVBoxLayout(p1);
    auto* t1 = new QLabel(QStringLiteral("《Vantiro投注站专用高速打票系统》：把投注结果直接输出到彩票终端机打印彩票。\n"
                                         "《Vantiro投注单打印系统》：把投注结果打印到空白投注单上。"),
                          p1);
    t1->setWordWrap(true);
    v1->addWidget(t1);
    // The href is only a marker: the label does not open links itself but sends linkActivated, and
    // the handler builds the real address.
    auto* link = new QLabel(QStringLiteral("<a href=\"down\">[立即下载 Vantiro投注单打印软件]</a>"), p1);
    link->setObjectName("lblDownload");
    connect(link, &QLabel::linkActivated, this, [] {
        // The home page can be replaced in the settings; a slash is added only when the root does
        // not already end in one, so the path is joined by exactly one.
        const QString root = ::IniFile ? ::IniFile->ReadString("SYSTEM", "HomePageUrl", ProductInfo.HomePage) : ProductInfo.HomePage;
        TShareFunc::OpenLink(root + (root.endsWith('/') ? "" : "/") + "down/tsprinter.exe");
    });
    v1->addWidget(link);
    auto* b1 = new QHBoxLayout;
    auto* btnPrintToMac = new QPushButton(QStringLiteral("输出到彩票机"), p1);
    btnPrintToMac->setObjectName("btnPrintToMac");
    auto* btnPrintBill = new QPushButton(QStringLiteral("打印到投注单"), p1);
    btnPrintBill->setObjectName("btnPrintBill");
    b1->addWidget(btnPrintToMac);
    b1->addWidget(btnPrintBill);
    v1->addLayout(b1);
    auto* help = new QLabel(QStringLiteral("<a href=\"help\">[帮助]</a>"), p1);
    // The local label named help does not get in the way: before :: the compiler considers only
    // namespaces, types and the like, so help::Print is still the constant.
    setProperty("HelpContext", help::Print);
    connect(help, &QLabel::linkActivated, this, [] { TLotControl::ShowHelp(help::Print); });
    v1->addWidget(help);
    v1->addStretch();
    pgcMain->addTab(p1, QStringLiteral(" 投注单打印 "));

    auto* p2 = new QWidget(pgcMain);
    auto* v2 = new QVBoxLayout(p2);
    auto* note = new QLabel(QStringLiteral("使用该功能前请先确认您的计算机中已经安装了Excel。该功能只支持单式投注结果输出。"), p2);
    note->setWordWrap(true);
    v2->addWidget(note);
    const QStringList nine = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    auto* gCol = new QGroupBox(QStringLiteral("列数设置(&C)"), p2);
    auto* gc = new QGridLayout(gCol);
    cbxDSCol = Combo(gCol, "cbxDSCol", nine);
    cbxFSCol = Combo(gCol, "cbxFSCol", nine);
    gc->addWidget(new QLabel(QStringLiteral("单式投注结果列数："), gCol), 0, 0);
    gc->addWidget(cbxDSCol, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("复式投注结果列数："), gCol), 1, 0);
    gc->addWidget(cbxFSCol, 1, 1);
    v2->addWidget(gCol);
    auto* gFmt = new QGroupBox(QStringLiteral("输出格式(&F)"), p2);
    auto* gf = new QGridLayout(gFmt);
    cbxSeparatorChar = Combo(gFmt, "cbxSeparatorChar", {"", "-", ",", " "});
    cbxSeparatorChar->setEditable(true);
    // The four entries above fill the list, so a separator typed by the user is used but not added
    // as another entry.
    cbxSeparatorChar->setMaxCount(4);
    cbxEmptyRowDis = Combo(gFmt, "cbxEmptyRowDis", kRowDis);
    chkShowChipID = Check(gFmt, "chkShowChipID", QStringLiteral("显示投注号码编号"), true);
    gf->addWidget(new QLabel(QStringLiteral("号码分隔符："), gFmt), 0, 0);
    gf->addWidget(cbxSeparatorChar, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("空行间隔："), gFmt), 1, 0);
    gf->addWidget(cbxEmptyRowDis, 1, 1);
    gf->addWidget(chkShowChipID, 2, 0, 1, 2);
    v2->addWidget(gFmt);
    auto* gSet = new QGroupBox(QStringLiteral("投注设置输出内容(&S)"), p2);
    auto* gs = new QHBoxLayout(gSet);
    cbxSetTeam = Check(gSet, "cbxSetTeam", QStringLiteral("投注结果信息"), true);
    cbxSetChip = Check(gSet, "cbxSetChip", QStringLiteral("用户投注条件设置"), true);
    cbxSetFilter = Check(gSet, "cbxSetFilter", QStringLiteral("用户过滤条件设置"), true);
    gs->addWidget(cbxSetTeam);
    gs->addWidget(cbxSetChip);
    gs->addWidget(cbxSetFilter);
    v2->addWidget(gSet);
    auto* b2 = new QHBoxLayout;
    auto* btnText = new QPushButton(QStringLiteral("输出为文本"), p2);
    btnText->setObjectName("btnText");
    auto* btnPrintSet = new QPushButton(QStringLiteral("打印投注设置"), p2);
    btnPrintSet->setObjectName("btnPrintSet");
    auto* btnExcel = new QPushButton(QStringLiteral("输出到Excel"), p2);
    btnExcel->setObjectName("btnExcel");
    b2->addWidget(btnText);
    b2->addWidget(btnPrintSet);
    b2->addWidget(btnExcel);
    v2->addLayout(b2);
    pgcMain->addTab(p2, QStringLiteral(" 记事本打印 "));

    auto* side = new QVBoxLayout;
    imgTZD = new QLabel(this);
    imgTZD->setObjectName("imgTZD");
    imgTZD->setFixedSize(220, 160);
    imgTZD->setFrameShape(QFrame::StyledPanel);
    const QString bill = TAppPath::Locate("soft\\bill.jpg");
    // The picture is optional: without it the frame stays empty. Scaling keeps the proportions
    // inside 220 by 160, so an image of 440 by 640 becomes 110 by 160.
    if (QFileInfo::exists(bill)) imgTZD->setPixmap(QPixmap(bill).scaled(imgTZD->size(), Qt::KeepAspectRatio));
    side->addWidget(imgTZD);
    side->addWidget(new QLabel(QStringLiteral("选择打印机："), this));
    auto* ph = new QHBoxLayout;
    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName("cbPrinter");
    ph->addWidget(cbPrinter, 1);
    auto* btnSetup = new QPushButton(QStringLiteral("设置"), this);
    ph->addWidget(btnSetup);
    side->addLayout(ph);
    side->addStretch();
    auto* btnClose = new QPushButton(QStringLiteral("关  闭"), this);
    btnClose->setObjectName("btnClose");
    side->addWidget(btnClose);
    h->addLayout(side);

    connect(btnText, &QPushButton::clicked, this, [this] { btnTextClick(); });
    connect(btnPrintSet, &QPushButton::clicked, this, [this] { btnPrintSetClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnPrintToMac, &QPushButton::clicked, this, [this] { btnPrintToMacClick(); });
    connect(btnPrintBill, &QPushButton::clicked, this, [this] { btnPrintBillClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSetup, &QPushButton::clicked, this, [this] {
        // The viewer's print dialog holds the printer set-up.
        if (cbPrinter->count() == 0) TShareFunc::ShowWarningBox(QStringLiteral("你的系统没有安装打印机，无法打印输出！"), this);
    });

    // Printers of the system.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    cbPrinter->addItems(printers);
    if (printers.isEmpty()) {
        // This box appears while the window is still being built, before it is shown. The missing
        // printer does not stop construction, and the outputs to file remain usable.
        TShareFunc::ShowWarningBox(QStringLiteral("你的系统没有安装打印机，无法打印输出！"), this);
    } else {
        const int i = cbPrinter->findText(QPrinterInfo::defaultPrinterName());
        // findText gives -1 when the default printer is not in the list; the first one is taken
        // then.
        cbPrinter->setCurrentIndex(i < 0 ? 0 : i);
    }
    LoadSettings();
    resize(700, 400);
}

// Columns and blank-row spacing are stored as indexes, not as the numbers shown: default 3 selects
// "4", default 1 selects "2", and 4 in kRowDis selects "5". Without a settings file the combos
// keep their first entries.
void TfrmResultPrint::LoadSettings() {
    if (!::IniFile) return;
    TExtIniFile& ini = *::IniFile;
    cbxFSCol->setCurrentIndex(ini.ReadInteger(kSection, "cbxFSCol", 1));
    cbxDSCol->setCurrentIndex(ini.ReadInteger(kSection, "cbxDSCol", 3));
    cbxEmptyRowDis->setCurrentIndex(ini.ReadInteger(kSection, "cbxEmptyRowDis", 4));
    // Kept as text, since a typed separator has no index.
    cbxSeparatorChar->setCurrentText(ini.ReadString(kSection, "cbxSeparatorChar", "-"));
    for (QCheckBox* c : {cbxSetTeam, cbxSetChip, cbxSetFilter}) c->setChecked(ini.ReadBool(kSection, c->objectName(), true));
}

// Keys and kinds of value have to match LoadSettings: an index for the number combos, text for the
// separator.
void TfrmResultPrint::SaveSettings() {
    if (!::IniFile) return;
    TExtIniFile& ini = *::IniFile;
    ini.WriteInteger(kSection, "cbxFSCol", cbxFSCol->currentIndex());
    ini.WriteInteger(kSection, "cbxDSCol", cbxDSCol->currentIndex());
    ini.WriteInteger(kSection, "cbxEmptyRowDis", cbxEmptyRowDis->currentIndex());
    ini.WriteString(kSection, "cbxSeparatorChar", cbxSeparatorChar->currentText());
    for (QCheckBox* c : {cbxSetTeam, cbxSetChip, cbxSetFilter}) ini.WriteBool(kSection, c->objectName(), c->isChecked());
    ini.WriteInteger(kSection, "imgTZD.Left", imgTZD->x());
    ini.WriteInteger(kSection, "imgTZD.Top", imgTZD->y());
}

// Every regular way of closing the dialog ends here, so the choices are kept whichever button was
// used.
void TfrmResultPrint::done(int r) {
    SaveSettings();
    TfrmPrintBase::done(r);
}

// Turns the displayed texts into numbers. With the load defaults this gives 4 single columns, 2
// compound columns, a blank row spacing of 5 and "-" as separator.
TReportLayout TfrmResultPrint::Layout() const {
    TReportLayout l;
    l.SingleColumns = cbxDSCol->currentText().toInt();
    l.CompoundColumns = cbxFSCol->currentText().toInt();
    l.BlankEvery = cbxEmptyRowDis->currentText().toInt();
    // Only the first character counts: a typed "--" becomes "-", and an empty text means no
    // separator.
    l.Separator = cbxSeparatorChar->currentText().left(1);
    l.Numbered = chkShowChipID->isChecked();
    return l;
}

// Returns null when the file cannot be opened. Otherwise the viewer deletes itself on closing, so
// a caller must not keep the pointer beyond that.
TfrmTextViewer* TfrmResultPrint::OpenViewer(const QString& file) {
    // Owned by this window: while it is modal, only its own windows take clicks and keys.
    auto* viewer = new TfrmTextViewer(this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (!viewer->OpenFile(file)) {
        // It was never shown, so no close event would trigger the automatic deletion; it has to be
        // deleted here.
        delete viewer;
        return nullptr;
    }
    viewer->show();
    return viewer;
}

// Null means either no result or a file that could not be shown. The work file has a fixed name,
// so each click writes to the same place.
TfrmTextViewer* TfrmResultPrint::btnTextClick() {
    TChipStream* s = TResultTools::Result();
    if (!s) return nullptr;
    const QString file = TAppPath::Resolve("TempFile.txt");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TBetOutput::WriteOutput(*s, file, true, Layout());
    // Restored before the viewer opens, so that the user does not get it with a wait cursor.
    QApplication::restoreOverrideCursor();
    return OpenViewer(file);
}

// Needs no bet result. The body is written first and the header is put in front of it afterwards,
// so the order of the two steps cannot be swapped.
TfrmTextViewer* TfrmResultPrint::btnPrintSetClick() {
    const QString file = TAppPath::Resolve("~CurChip.txt");
    const bool parts = cbxSetChip->isChecked() || cbxSetFilter->isChecked();
    // Without a main window, or with both parts unchecked, an empty file is written instead. That
    // also clears what an earlier click left under the same name, which would otherwise be shown
    // again.
    if (main_ && parts) main_->SaveProjectParts(file, cbxSetChip->isChecked(), cbxSetFilter->isChecked());
    else TTextFile::WriteGbk(file, QString());
    TBetOutput::PrependHeader(file, cbxSetTeam->isChecked());
    return OpenViewer(file);
}

// This and btnPrintBillClick differ only in the ticket kind; without a result both do nothing.
void TfrmResultPrint::btnPrintToMacClick() {
    if (TChipStream* s = TResultTools::Result()) TBetOutput::StartTicketProgram(TBetOutput::Ticket::Terminal, *s);
}

void TfrmResultPrint::btnPrintBillClick() {
    if (TChipStream* s = TResultTools::Result()) TBetOutput::StartTicketProgram(TBetOutput::Ticket::Bill, *s);
}

// Finds a free file name, exports, and only then tries to open the file. A failed export ends with
// the error text and leaves LastXlsx at the previous file.
void TfrmResultPrint::btnExcelClick() {
    TChipStream* s = TResultTools::Result();
    if (!s) return;
    // The spreadsheet is the user's to keep: not a "~" work file (those go when the program
    // closes), and never over an earlier export.
    const QString stem = TAppPath::Resolve(QStringLiteral("User\\投注结果_")
                                           + QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss"));
    // The folder may not exist yet; mkpath creates the missing levels and is content if they are
    // there.
    QDir().mkpath(QFileInfo(stem).absolutePath());
    QString file = stem + ".xlsx";
    // The time stamp goes down to seconds, so two exports can collide only within one second.
    // Numbering starts at 2: if the plain name is taken, "_2" is tried, then "_3", until a name is
    // free.
    for (int n = 2; QFileInfo::exists(file); ++n) file = stem + QString("_%1.xlsx").arg(n);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = TBetOutput::ExportXlsx(*s, file);
    QApplication::restoreOverrideCursor();
    // An empty text means success.
    if (!error.isEmpty()) {
        TShareFunc::ShowInfoBox(error, this);
        return;
    }
    // Set before the opening attempt, so the path is recorded even if no program can show the
    // file.
    LastXlsx = file;
    // Without a program for spreadsheets the user must still learn where the file is.
    if (!TShareFunc::OpenInBrowser(file))
        TShareFunc::ShowInfoBox(QStringLiteral("投注结果已输出到：\r\n%1\r\n但系统中没有可以打开该表格文件的程序。")
                                    .arg(QDir::toNativeSeparators(file)),
                                this);
}

} // namespace dv
