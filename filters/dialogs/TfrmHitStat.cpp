/*
 * Compares a list of compounds with the bets of the current result and shows the spread as an HTML
 * page. SetCompounds turns text into bit masks, btnQueryClick splits compound records of the
 * result and asks for the full report, and a double click asks for one row. BuildReport counts,
 * fills the template, writes the page to disk and loads it into the browser. FPagePath is set only
 * after a successful write, and printing and saving depend on it.
 */
#include "TfrmHitStat.h"

#include "TfrmProgress.h"
#include "unt_AppPath.h"
#include "unt_CatalogueLines.h"
#include "unt_ChipStream.h"
#include "unt_FltDialogHooks.h"
#include "unt_Filter_Base.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace dv {

namespace {

// Progress that shows nothing and is never cancelled (a report of a few compounds).
class TQuietProgress : public IProgressSink {
public:
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return false; }
};

// A template that cannot be opened gives an empty string instead of an error.
QString ReadTemplate() {
    QFile f(TAppPath::Locate(QStringLiteral("Soft\\StatMod2.htm")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmHitStat::TfrmHitStat(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmHitStat"));
    setWindowTitle(QStringLiteral("投注结果匹配分布统计"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* root = new QVBoxLayout(this);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->addWidget(new QLabel(QStringLiteral("媒体复式（双击统计单条）："), left));
    lstChip = new QListWidget(left);
    lstChip->setObjectName(QStringLiteral("lstChip"));
    leftLay->addWidget(lstChip, 1);
    webStat = new QTextBrowser(split);
    webStat->setObjectName(QStringLiteral("webStat"));
    // A click on a link must not navigate away, since printing takes whatever document the browser
    // holds.
    webStat->setOpenLinks(false);
    split->addWidget(left);
    split->addWidget(webStat);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    root->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    btnQuery = button(this, "btnQuery", QStringLiteral("刷新"));
    btnPrint = button(this, "btnPrint", QStringLiteral("打印"));
    btnSave = button(this, "btnSave", QStringLiteral("保存"));
    btnClose = button(this, "btnClose", QStringLiteral("关 闭"));
    buttons->addStretch(1);
    for (QPushButton* b : {btnQuery, btnPrint, btnSave, btnClose}) buttons->addWidget(b);
    root->addLayout(buttons);

    auto* status = new QHBoxLayout;
    stbPanel0 = new QLabel(this);
    stbPanel0->setObjectName(QStringLiteral("stbPanel0"));
    stbPanel1 = new QLabel(this);
    stbPanel1->setObjectName(QStringLiteral("stbPanel1"));
    for (QLabel* l : {stbPanel0, stbPanel1}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        status->addWidget(l, 1);
    }
    root->addLayout(status);

    connect(btnQuery, &QPushButton::clicked, this, &TfrmHitStat::btnQueryClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmHitStat::btnPrintClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmHitStat::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // The list row serves directly as the index into FChips, which SetCompounds fills in the same
    // order.
    connect(lstChip, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstChipDblClick(lstChip->row(item)); });
    UpdateStatus();
    resize(860, 520);
}

// The report is built before the modal loop starts, so the window opens with its page. The window
// is a local object and ends with this call.
void TfrmHitStat::ShowHitStat(const QString& compounds) {
    TfrmHitStat w(TModalSeam::OwnerWindow());
    w.SetCompounds(compounds);
    w.btnQueryClick();
    TModalSeam::Exec(&w);
}

// FChipList and FChips stay parallel: a line enters both or neither, so a list row and its mask
// share one index. Blank lines, lines that do not read as a bet and empty masks are skipped
// without a message, and the reason in why is dropped.
void TfrmHitStat::SetCompounds(const QString& text) {
    FChipList.clear();
    FChips.clear();
    for (const QString& line : SplitTextLines(text)) {
        const QString t = line.trimmed();
        uint64_t mask = 0;
        QString why;
        if (t.isEmpty() || !TCatalogueLines::BetMask(t, mask, why) || mask == 0) continue;
        FChipList << t;
        FChips.push_back(mask);
    }
    lstChip->clear();
    lstChip->addItems(FChipList);
    UpdateStatus();
}

void TfrmHitStat::UpdateStatus() {
    stbPanel0->setText(QStringLiteral("媒体复式：%1 条").arg(FChipList.size()));
    const TChipStream* result = TFltDialogHooks::CurrentResult();
    stbPanel1->setText(QStringLiteral("当前投注结果：%1 条").arg(result ? result->TotalBets : 0));
}

// The host's Split is used when it is set, otherwise the stream splits itself. A split that
// returns false ends the refresh before the reload and the report, so the page shown stays.
void TfrmHitStat::btnQueryClick() {
    TChipStream* result = TFltDialogHooks::CurrentResult();
    if (!result) return;
    if (result->CompoundCount > 0) {
        const TFltDialogHooks::TResultHost& host = TFltDialogHooks::ResultHost();
        TfrmProgress* progress = TfrmProgress::Instance();
        const bool split = host.Split ? host.Split(*progress) : result->UnCombineChips(*progress);
        // Hidden before the result is tested, so that a failed split does not leave the progress
        // window open.
        progress->hide();
        if (!split) return;
        if (host.Reload) host.Reload();
    }
    // The last index is inclusive, so an empty list would ask for the range 0 to -1.
    if (!FChips.empty()) BuildReport(0, int(FChips.size()) - 1);
    UpdateStatus();
}

void TfrmHitStat::lstChipDblClick(int row) {
    // The bound is taken from FChips and not from the list widget, because closeEvent clears the
    // masks but leaves the rows.
    if (row >= 0 && row < int(FChips.size())) BuildReport(row, row);
}

// Both indexes are inclusive. A failure at any step before the page is committed returns false
// with FPagePath and the browser unchanged.
bool TfrmHitStat::BuildReport(int first, int last) {
    TChipStream* result = TFltDialogHooks::CurrentResult();
    if (!result || first < 0 || last >= int(FChips.size()) || first > last) return false;
    // The copy starts at zero, so the histogram of compound k is hist[k - first]. For first 2 and
    // last 4 it holds three masks, and the report numbers them 3 to 5, their places in the whole
    // list.
    const std::vector<uint64_t> chips(FChips.begin() + first, FChips.begin() + last + 1);
    // The difference is one less than the number of compounds, so six still run quietly and seven
    // bring up the dialog.
    const bool showProgress = last - first > kProgressAbove;
    TQuietProgress quiet;
    TfrmProgress* dialog = showProgress ? TfrmProgress::Instance() : nullptr;
    if (dialog) dialog->SetInfo(ProgressText());
    IProgressSink& progress = dialog ? static_cast<IProgressSink&>(*dialog) : quiet;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<THitStat::THistogram> hist;
    QString error;
    TOpenStreamSource source(*result);
    const bool counted = THitStat::Count(source, chips, hist, progress, error);
    // Override cursors stack, so this must match the set call above. It comes before the failure
    // branch so that the error box appears with a normal pointer.
    QApplication::restoreOverrideCursor();
    if (dialog) dialog->hide();
    if (!counted) {
        // A cancelled pass has no complete row: the page stays as it was.
        if (!error.isEmpty()) TShareFunc::ShowErrorBox(QStringLiteral("对不起，统计失败！\r\n") + error, this);
        return false;
    }

    const int64_t bets = result->TotalBets;
    QString content = THitStat::HeadRows();
    for (int k = first; k <= last; ++k) content += THitStat::CompoundRows(k + 1, hist[size_t(k - first)], bets);
    const QString page = THitStat::FillPage(ReadTemplate(), CaptionText(), content,
                                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The name is fixed, so each report replaces the page of the one before.
    const QString file = TShareFunc::AppFilePath(QStringLiteral("Soft\\~temp.htm"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous page
    // whole and FPagePath still valid.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0 || !out.commit()) return false;
    FPagePath = file;
    const QUrl url = QUrl::fromLocalFile(file);
    // From the second report on the address is the same, and setSource does not load an unchanged
    // address again. Without reload the browser would keep showing the old figures.
    if (webStat->source() == url) webStat->reload();
    else webStat->setSource(url);
    UpdateStatus();
    return true;
}

// Prints the document in the browser, not the file; an empty FPagePath means no report has been
// made yet.
bool TfrmHitStat::PrintTo(QPrinter& printer) {
    if (FPagePath.isEmpty()) return false;
    webStat->document()->print(&printer);
    return true;
}

void TfrmHitStat::btnPrintClick() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，打印失败！\r\n可能您没有正确安装打印机！"), this);
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Cancelling the printer dialog is no failure, so it ends without a message.
    if (TModalSeam::Exec(&dialog) != QDialog::Accepted) return;
    if (!PrintTo(printer)) TShareFunc::ShowErrorBox(QStringLiteral("对不起，打印失败！\r\n可能您没有正确安装打印机！"), this);
}

// The file is tested as well as the path, since it can be gone from disk by the time of saving.
// What is saved are the bytes of the written page, not HTML exported from the browser.
void TfrmHitStat::btnSaveClick() {
    if (FPagePath.isEmpty() || !QFileInfo::exists(FPagePath)) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，当前没有可保存的统计结果！"), this);
        return;
    }
    QString folder = ChipDir;
    // A relative ChipDir is taken from the application's folder, not from the process's working
    // directory.
    if (QFileInfo(folder).isRelative()) folder = TShareFunc::AppFilePath(folder);
    QString file;
    if (!SaveFileDialog(QStringLiteral("网页文件(*.htm)|*.htm"), folder, windowTitle(), QStringLiteral("htm"), file))
        return;
    if (!TTextFile::WriteBytes(file.trimmed(), TTextFile::ReadBytes(FPagePath)))
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！"), this);
}

// Only the masks are released. A refresh after closing builds no report until SetCompounds is
// called again.
void TfrmHitStat::closeEvent(QCloseEvent* event) {
    FChips.clear();
    TfrmFileBase::closeEvent(event);
}

} // namespace dv
