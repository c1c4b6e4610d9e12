/*
 * Runs the window in which draws and the media's recommended bets are browsed, edited, imported
 * and exported, with TLotteryData as the store behind both. On the draws page GridRowChanged
 * copies a row into the panel and ReadPanel checks and reads it back; stored changes end in
 * ReloadAfterChange, which loads the grid again and then the issue list of the media page. On the
 * media page the issue in edtMediaIssue is the key for reading and writing, and a change refills
 * just the tree. Both pages set m_Changed, which SelectDraw uses to tell the rest of the program.
 * The media editor and the change handler are program-wide functions that must be installed from
 * outside.
 */
#include "TfrmLotteryData.h"

#include "TfrmProgress.h"
#include "dv_plugin.h"
#include "unt_AChipFunc.h"
#include "unt_CurLotDef.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace dv {
namespace {

// One editor for all windows of this class, created at first use; while it is empty, MediaAdd and
// MediaEdit show a message and stop.
TfrmLotteryData::MediaEditor& mediaEditor() {
    static TfrmLotteryData::MediaEditor e;
    return e;
}

// The hourglass for the length of a scope.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { restore(); }
    // Can be called before the end of the scope. The flag makes a second call, the destructor's
    // included, do nothing; otherwise it would take away the cursor of an outer scope.
    void restore() {
        if (on_) QApplication::restoreOverrideCursor();
        on_ = false;
    }
    // A copy would carry its own flag and restore the same cursor a second time.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool on_ = true;
};

// A recommendation holds at least one number and reads as a bet text.
bool ReadMediaBet(const QString& text, int32_t& count) {
    // Text that cannot be converted arrives as an exception and becomes false. Text that converts
    // but sets no number has an empty mask and is refused too, though count is already written
    // then, so callers may use count after true alone.
    try {
        TBinChipF chip;
        TAChipFunc::StrToBinChip(text, chip);
        count = TAChipFunc::GetChipCount(chip);
        return ChipMask(chip) != 0;
    } catch (const EConvertError&) {
        return false;
    }
}

// An empty reason adds no line break, so the message does not end in a blank line.
QString withReason(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason;
}

} // namespace

// Fills both pages before the window is shown. The calls reach the versions of this class, not
// those of a class derived from it.
TfrmLotteryData::TfrmLotteryData(QWidget* parent) : TfrmBaseLotteryData(parent) {
    RefreshGrid();
    FillMediaIssues();
}

void TfrmLotteryData::SetMediaEditor(MediaEditor editor) { mediaEditor() = std::move(editor); }

namespace {
std::function<void()>& dataChangedHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

void TfrmLotteryData::SetDataChangedHandler(std::function<void()> handler) { dataChangedHandler() = std::move(handler); }

// Without a handler the call does nothing, so the window also works on its own.
void TfrmLotteryData::NotifyDataChanged() {
    if (dataChangedHandler()) dataChangedHandler()();
}

// Gives an empty string both after a cancel and when the chosen issue has no complete result yet,
// so callers need a single test.
QString TfrmLotteryData::SelectDraw(QWidget* parent) {
    // Lives on the stack, so its selection and change flag can still be read after the dialog has
    // closed.
    TfrmLotteryData form(parent);
    form.ShowPage(PageIssue);
    form.btnOK->setVisible(true);
    form.btnOK->setDefault(true);
    // Decides about the returned draw alone. The notification goes by DataChanged, since a draw
    // stored before the user cancels stays stored.
    const bool ok = TModalSeam::Exec(&form) == QDialog::Accepted;
    // A draw typed or imported in the picker counts as much as one typed in the main window's entry.
    if (form.DataChanged()) NotifyDataChanged();
    return ok ? form.GetSelectedDraw() : QString();
}

void TfrmLotteryData::InstallServices() {
    // Filter dialogs get the window that is active at the moment of the call as parent, so the
    // picker opens above the dialog that asked for it.
    TFltDialogHooks::SetDrawPicker([] { return SelectDraw(QApplication::activeWindow()); });
    // The plug-in route ignores the arguments of the request; the answer is the text of the chosen
    // draw.
    TDllFilter::SetCommHandler(DV_COMM_SELECT_DRAW,
                               [](const QString&, const QString&, int32_t) { return SelectDraw(); });
}

// ---- draws page -----------------------------------------------------------------------------

void TfrmLotteryData::RefreshGrid() {
    // Read before SetRows, which replaces the rows. The position is kept and not the issue;
    // without a selection the first row is taken.
    const int row = CurrentRow();
    Grid->SetRows(TLotteryData::LoadDraws());
    SelectRow(row < 0 ? 0 : row);
}

// The common end of add, update, delete, clear and import. A given issue is searched in the fresh
// rows and wins over rowPosition; an empty one leaves the position. After deleting row 5, position
// 5 thus holds the record that followed it. The media issues come from the same draws, so they are
// filled again as well.
void TfrmLotteryData::ReloadAfterChange(const QString& issue, int rowPosition) {
    m_Changed = true;
    Grid->SetRows(TLotteryData::LoadDraws());
    int row = rowPosition;
    if (!issue.isEmpty()) {
        const TArrIssue& rows = Grid->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].LotIssue == issue) row = int(i);
    }
    SelectRow(row < 0 ? 0 : row);
    FillMediaIssues();
}

void TfrmLotteryData::GridRowChanged(int row) {
    if (row < 0 || row >= int(Grid->Rows().size())) return;
    const TLotIssueInfo& r = Grid->Rows()[size_t(row)];
    // Four digits of year and three of number: "2024015" gives "2024" and "015".
    const QString year = r.LotIssue.left(4), number = r.LotIssue.mid(4, 3);
    // The length test keeps a malformed issue from adding a stray entry to the year list.
    if (cbxYear->findText(year) < 0 && r.LotIssue.size() == 7) {
        // An issue of a year outside the list still shows as itself.
        int at = 0;
        while (at < cbxYear->count() && cbxYear->itemText(at) < year) ++at;
        // The loop stopped at the first year that is not smaller, so the list stays ascending;
        // comparing as text is enough for years of four digits.
        cbxYear->insertItem(at, year);
    }
    if (cbxYear->findText(year) >= 0) cbxYear->setCurrentIndex(cbxYear->findText(year));
    if (cbxNo->findText(number) >= 0) cbxNo->setCurrentIndex(cbxNo->findText(number));
    if (r.EndTime.isValid()) dtpEndTime->setDate(r.EndTime.date());
    edtResult->setText(r.Result.trimmed());
    edtResult2->setText(r.Result2.trimmed());
    edtSale->setText(QString::number(r.Sale));
    edtCount1->setText(QString::number(r.Count1));
    edtBonus1->setText(QString::number(r.Bonus1));
    edtCount2->setText(QString::number(r.Count2));
    edtBonus2->setText(QString::number(r.Bonus2));
    edtCount3->setText(QString::number(r.Count3));
    edtBonus3->setText(QString::number(r.Bonus3));
}

// Reads the panel into info and stops at the first bad field with a warning and the focus on it.
// On false info may be partly filled and must be dropped. LotIssue is not touched; the callers set
// it.
bool TfrmLotteryData::ReadPanel(TLotIssueInfo& info) {
    if (!TLotteryData::ParseFigure(edtSale->text(), info.Sale)) {
        TShareFunc::ShowWarningBox(SaleNotIntegerText(), this);
        edtSale->setFocus();
        return false;
    }
    const std::pair<QLineEdit*, int32_t*> figures[] = {{edtCount1, &info.Count1}, {edtBonus1, &info.Bonus1},
                                                       {edtCount2, &info.Count2}, {edtBonus2, &info.Bonus2},
                                                       {edtCount3, &info.Count3}, {edtBonus3, &info.Bonus3}};
    // Runs parallel to figures by index: entry 2 is edtCount2 and its caption in the warning. A
    // new field needs its place in both arrays and in the loop's limit.
    static const char* const names[] = {"一等奖个数", "一等奖金", "二等奖个数", "二等奖金", "三等奖个数", "三等奖金"};
    for (int i = 0; i < 6; ++i) {
        if (!TLotteryData::ParseFigure(figures[i].first->text(), *figures[i].second)) {
            TShareFunc::ShowWarningBox(
                QStringLiteral("对不起，") + QString::fromUtf8(names[i]) + QStringLiteral("必须为一不小于0的整数！"), this);
            figures[i].first->setFocus();
            return false;
        }
    }
    info.Result = edtResult->text();
    info.Result2 = edtResult2->text();
    // An empty reason means valid. The text is also compared with BackInvalidText to choose the
    // field that gets the focus, so both must come from the same source.
    const QString reason = TLotteryData::CheckResult(info.Result, info.Result2);
    if (!reason.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，开奖结果有误：") + reason + QStringLiteral("！"), this);
        (reason == TLotteryData::BackInvalidText() ? edtResult2 : edtResult)->setFocus();
        return false;
    }
    // The panel knows just the day, so the time becomes midnight; UpdateRecord puts the stored
    // time back when the day is unchanged.
    info.EndTime = QDateTime(dtpEndTime->date(), QTime(0, 0));
    return true;
}

void TfrmLotteryData::AddRecord() {
    TLotIssueInfo info;
    info.LotIssue = GetIssueText();
    if (!ReadPanel(info)) return;
    if (!TLotteryData::AddDraw(info)) {
        TShareFunc::ShowWarningBox(AddFailedText(), this);
        return;
    }
    // The position of the new record is not known beforehand, so it is found by its issue; -1
    // makes the first row the fallback.
    ReloadAfterChange(info.LotIssue, -1);
}

void TfrmLotteryData::UpdateRecord() {
    const int row = CurrentRow();
    if (row < 0) {
        TShareFunc::ShowWarningBox(SaveFailedText(), this);
        return;
    }
    const TLotIssueInfo old = Grid->Rows()[size_t(row)];
    // Only the chosen row is ever changed: an issue typed in the panel that is not that row's
    // is a new issue for "添 加", not a change of this one.
    if (GetIssueText() != old.LotIssue) {
        TShareFunc::ShowWarningBox(
            withReason(SaveFailedText(), QStringLiteral("所选记录是第 %1 期，输入的期号是第 %2 期；新的一期请用“添 加”。")
                                             .arg(old.LotIssue, GetIssueText())),
            this);
        return;
    }
    TLotIssueInfo info;
    if (!ReadPanel(info)) return;
    // The key of the record to change, which ReadPanel leaves empty. For the time below: a draw
    // stored with 21:15 keeps 21:15 when the day is the same, and a draw moved to another day gets
    // midnight.
    info.LotIssue = old.LotIssue;
    // The draw time of day stays when the day is the same.
    if (old.EndTime.isValid() && old.EndTime.date() == info.EndTime.date()) info.EndTime = old.EndTime;
    if (!TLotteryData::UpdateDraw(info)) {
        TShareFunc::ShowWarningBox(SaveFailedText(), this);
        return;
    }
    ReloadAfterChange(QString(), row);
}

// Without a chosen row nothing happens, not even a message.
void TfrmLotteryData::DeleteRecord() {
    const int row = CurrentRow();
    if (row < 0) return;
    // Taken before the question, so the issue named in the box is the one that is deleted.
    const QString issue = Grid->Rows()[size_t(row)].LotIssue;
    // Any answer but Yes, closing the box included, leaves the data alone.
    if (TShareFunc::AskBox(QStringLiteral("确实要删除第 [") + issue + QStringLiteral("] 期彩票期号和开奖数据吗？\r\n")
                               + QStringLiteral("注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！"),
                           QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;
    if (!TLotteryData::DeleteDraw(issue)) {
        TShareFunc::ShowWarningBox(withReason(QStringLiteral("对不起，本期数据删除失败！"), TLotteryData::LastError()), this);
        return;
    }
    ReloadAfterChange(QString(), row);
}

// Asks with the name of the lottery, as all its draws go at once; afterwards there is no row to
// return to, hence position 0.
void TfrmLotteryData::ClearRecords() {
    if (TShareFunc::AskBox(QStringLiteral("确实要删除 [") + LotteryInfo.LotName
                               + QStringLiteral("] 全部彩票期号和开奖数据吗？\r\n")
                               + QStringLiteral("注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！"),
                           QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;
    if (!TLotteryData::ClearDraws()) {
        TShareFunc::ShowWarningBox(withReason(QStringLiteral("对不起，彩票期号和开奖数据删除失败！"),
                                              TLotteryData::LastError()),
                                   this);
        return;
    }
    ReloadAfterChange(QString(), 0);
}

void TfrmLotteryData::ImportFile() {
    QString file;
    QDir().mkpath(ChipDir); // a fresh program folder has no user folder yet
    if (!OpenFileDialog(QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"), ChipDir, false, file)) return;
    int imported = 0, skipped = 0;
    QString error;
    TLotteryData::TImportStatus status;
    {
        // The block ends before the message boxes, so they appear with the normal cursor. The
        // progress window is closed whatever the status is.
        TWaitCursor wait;
        TfrmProgress* progress = TfrmProgress::Instance();
        status = TLotteryData::ImportFile(file, imported, skipped, error, progress);
        progress->close();
    }
    // A file that could not be read is an error; the other outcomes short of an import are
    // warnings. Both show the text that the import left in error.
    if (status == TLotteryData::TImportStatus::ReadError) {
        TShareFunc::ShowErrorBox(error, this);
        return;
    }
    if (status != TLotteryData::TImportStatus::Imported) {
        TShareFunc::ShowWarningBox(error, this);
        return;
    }
    // When nothing came in, the grid and the change flag stay as they are and no listener is told.
    // A file of 100 draws of which 90 are known reports 10 imported and 90 skipped.
    if (imported > 0) ReloadAfterChange(QString(), CurrentRow());
    QString text = QStringLiteral("开奖记录导入完毕，本次共成功导入 %1 条记录！").arg(imported);
    if (skipped > 0) text += QStringLiteral("\r\n另有 %1 条记录的期号已经存在，没有导入。").arg(skipped);
    TShareFunc::ShowInfoBox(text, this);
}

// One path for both kinds: kind picks the suggested file name and the closing message here, and
// the content in TLotteryData.
void TfrmLotteryData::ExportFile(TDrawExportKind kind) {
    const bool records = kind == TDrawExportKind::Records;
    const QString name = LotteryInfo.LotName + (records ? QStringLiteral("开奖记录.txt") : QStringLiteral("开奖号码尾数记录.txt"));
    QString file;
    // Creates the folder the dialog starts in when it does not exist yet.
    QDir().mkpath(ChipDir);
    if (!SaveFileDialog(QStringLiteral("文本文件(*.txt)|*.txt"), ChipDir, name, QStringLiteral("txt"), file)) return;
    int rows = 0;
    QString error;
    bool ok = false;
    {
        // Restored at the end of the block, before the error or the success message.
        TWaitCursor wait;
        ok = TLotteryData::ExportFile(kind, file, rows, error);
    }
    if (!ok) {
        TShareFunc::ShowErrorBox(error, this);
        return;
    }
    TShareFunc::ShowInfoBox((records ? QStringLiteral("开奖记录导出完毕，本次共成功保存 %1 条记录！")
                                     : QStringLiteral("开奖记录尾数导出完毕，本次共成功保存 %1 条记录！"))
                                .arg(rows),
                            this);
}

// Joins the two parts into one bet text: "01 05 12 18 23 30" and "07" give "01 05 12 18 23 30 +
// 07". No selected row gives an empty text.
QString TfrmLotteryData::GetSelectedDraw() const {
    const int row = CurrentRow();
    if (row < 0) return {};
    const TLotIssueInfo& r = Grid->Rows()[size_t(row)];
    // An undrawn issue has no draw to hand over.
    if (r.Result.trimmed().isEmpty() || r.Result2.trimmed().isEmpty()) return {};
    return r.Result.trimmed() + QStringLiteral(" + ") + r.Result2.trimmed();
}

// ---- media page -----------------------------------------------------------------------------

QString TfrmLotteryData::MediaIssue() const { return edtMediaIssue->text().trimmed(); }

// Loads the issue list again and keeps the chosen issue when it still exists. If it is gone,
// indexOf gives -1, which clears the selection, and the edit is emptied, so the following
// FillMediaRows shows no rows of a vanished issue.
void TfrmLotteryData::FillMediaIssues() {
    const QString keep = MediaIssue();
    const QStringList issues = TLotIssueOne::GetIssueList(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    {
        // Clearing and refilling moves the current row; without the blocker a slot could react to
        // the half-filled list and overwrite the issue being kept.
        QSignalBlocker block(lstMediaIssue);
        lstMediaIssue->clear();
        lstMediaIssue->addItems(issues);
        const int at = int(issues.indexOf(keep));
        lstMediaIssue->setCurrentRow(at);
        if (at < 0) edtMediaIssue->clear();
    }
    FillMediaRows();
}

// Without a current item the issue becomes empty, which empties the tree too.
void TfrmLotteryData::MediaIssueClicked() {
    QListWidgetItem* item = lstMediaIssue->currentItem();
    edtMediaIssue->setText(item ? item->text().trimmed() : QString());
    FillMediaRows();
}

void TfrmLotteryData::FillMediaRows() {
    QStringList selected;
    // Collected before clear(), which deletes the items. The names and not the positions are kept,
    // so a selection survives added or removed rows.
    for (QTreeWidgetItem* it : lvwMedia->selectedItems()) selected << it->text(0);
    lvwMedia->clear();
    if (!MediaIssue().isEmpty()) {
        for (const TMediaRow& r : TLotteryData::MediaRows(MediaIssue())) {
            // Created with the tree as parent, the item adds itself to it and is owned by it.
            auto* it = new QTreeWidgetItem(lvwMedia, {r.MediaName, r.Commend});
            it->setSelected(selected.contains(r.MediaName));
        }
    }
    // Comes last, when rows and selection are final.
    UpdateMediaButtons();
}

void TfrmLotteryData::MediaAdd() {
    // Copied before the editor opens, so the bet goes to the issue that was chosen at the start.
    const QString issue = MediaIssue();
    if (issue.isEmpty()) return;
    if (!mediaEditor()) {
        TShareFunc::ShowInfoBox(MediaEditorMissingText(), this);
        return;
    }
    TMediaBetEdit edit;
    // False means the user gave up, which needs no message.
    if (!mediaEditor()(edit, this)) return;
    QString name = edit.MediaName.trimmed();
    if (name.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请输入媒体名称！"), this);
        return;
    }
    int32_t count = 0;
    // Must precede the name suffix, because it supplies count, and the write, so that unreadable
    // text does not reach the store.
    if (!ReadMediaBet(edit.ChipText, count)) {
        TShareFunc::ShowWarningBox(MediaBetInvalidText(), this);
        return;
    }
    // With a count of 56 the name "A" is stored as "A_56".
    if (edit.AutoCount) name += QStringLiteral("_") + QString::number(count);
    if (!TLotteryData::AddMedia(issue, name, edit.ChipText)) {
        TShareFunc::ShowWarningBox(MediaAddFailedText(), this);
        return;
    }
    m_Changed = true;
    // FillMediaRows selects the former names again; cleared first, the new row ends up as the sole
    // selection.
    lvwMedia->clearSelection();
    FillMediaRows();
    for (int i = 0; i < lvwMedia->topLevelItemCount(); ++i)
        if (lvwMedia->topLevelItem(i)->text(0) == name) {
            lvwMedia->setCurrentItem(lvwMedia->topLevelItem(i));
            lvwMedia->topLevelItem(i)->setSelected(true);
        }
}

// Edits the current row if it is also selected, else the first selected one, since in a tree with
// multiple selection the two can differ.
void TfrmLotteryData::MediaEdit() {
    QTreeWidgetItem* row = lvwMedia->currentItem();
    if (!row || !row->isSelected()) {
        const auto sel = lvwMedia->selectedItems();
        row = sel.isEmpty() ? nullptr : sel.first();
    }
    if (!row || MediaIssue().isEmpty()) return;
    if (!mediaEditor()) {
        TShareFunc::ShowInfoBox(MediaEditorMissingText(), this);
        return;
    }
    TMediaBetEdit edit;
    edit.MediaName = row->text(0);
    edit.ChipText = row->text(1);
    edit.NameEditable = false;
    // Taken before the editor runs and used as the key of the update, so whatever the editor does
    // to the name cannot redirect the change to another row.
    const QString name = edit.MediaName;
    if (!mediaEditor()(edit, this)) return;
    int32_t count = 0;
    if (!ReadMediaBet(edit.ChipText, count)) {
        TShareFunc::ShowWarningBox(MediaBetInvalidText(), this);
        return;
    }
    if (!TLotteryData::UpdateMedia(MediaIssue(), name, edit.ChipText)) {
        TShareFunc::ShowWarningBox(withReason(QStringLiteral("对不起，媒体数据保存失败！"), TLotteryData::LastError()), this);
        return;
    }
    m_Changed = true;
    // Deletes the items and builds new ones, so row must not be used after this.
    FillMediaRows();
}

// Works on the whole selection: the names are gathered first, counted for the question and deleted
// in one call.
void TfrmLotteryData::MediaDelete() {
    QStringList names;
    for (QTreeWidgetItem* it : lvwMedia->selectedItems()) names << it->text(0);
    if (names.isEmpty() || MediaIssue().isEmpty()) return;
    if (TShareFunc::AskBox(QStringLiteral("确实要删除选中的 %1 条媒体数据吗？").arg(names.size()),
                           QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;
    if (!TLotteryData::DeleteMedia(MediaIssue(), names)) {
        TShareFunc::ShowWarningBox(withReason(QStringLiteral("对不起，媒体数据删除失败！"), TLotteryData::LastError()), this);
        return;
    }
    m_Changed = true;
    FillMediaRows();
}

// Affects the chosen issue alone; without one there is nothing to clear and no question is asked.
void TfrmLotteryData::MediaClear() {
    if (MediaIssue().isEmpty()) return;
    if (TShareFunc::AskBox(MediaClearText(), QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes) return;
    if (!TLotteryData::ClearMedia(MediaIssue())) {
        TShareFunc::ShowWarningBox(withReason(QStringLiteral("对不起，媒体数据删除失败！"), TLotteryData::LastError()), this);
        return;
    }
    m_Changed = true;
    FillMediaRows();
}

} // namespace dv
