/*
 * Edits two linked lists: the media with their bets in FMedia and the comparison lines in FLines.
 * A comparison line carries its own copy of both names and bets, so a later change in the media
 * list does not reach lines already made. Code that changes FMedia calls ShowMedia afterwards,
 * which rebuilds the tree and both name lists in the same order; row and combo indexes are then
 * used directly as indexes into FMedia. GetConditionText joins both lists into one text and
 * SetConditionText takes such a text apart again.
 */
#include "TfrmFltSupMComp.h"

#include "TSupMCompFlt.h"
#include "unt_AChipFunc.h"
#include "unt_CatalogueDialogs.h"
#include "unt_CatalogueLines.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_MediaTemplates.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace dv {

TfrmFltSupMComp::TfrmFltSupMComp(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltSupMComp"));
    setWindowTitle(QStringLiteral("超级媒体对比过滤"));
    setSizeGripEnabled(true);
    HelpContext = help::SupMComp;
    CheckDuplicates = false;
    ShowSuperRange(true);
    btnBatFltAide->setVisible(false);

    auto* editor = new QWidget;
    auto* lay = new QVBoxLayout(editor);
    lay->setContentsMargins(0, 0, 0, 0);

    grpMedia = new QGroupBox(QStringLiteral("[第一步：录入媒体推荐投注]"), editor);
    grpMedia->setObjectName(QStringLiteral("grpMedia"));
    auto* mLay = new QVBoxLayout(grpMedia);
    lvwMTData = new QTreeWidget(grpMedia);
    lvwMTData->setObjectName(QStringLiteral("lvwMTData"));
    lvwMTData->setRootIsDecorated(false);
    lvwMTData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwMTData->setHeaderLabels({QStringLiteral("媒体名称"), QStringLiteral("预测结果")});
    lvwMTData->header()->resizeSection(0, 120);
    lvwMTData->setMinimumHeight(150);
    mLay->addWidget(lvwMTData, 1);
    auto* mRow = new QHBoxLayout;
    lblMTInfo = TCatalogueDialogs::Label(grpMedia, QStringLiteral("0/0"), "lblMTInfo");
    mRow->addWidget(lblMTInfo);
    mRow->addStretch();
    btnMTAdd = TCatalogueDialogs::Button(grpMedia, "btnMTAdd", QStringLiteral("添加"));
    btnMTDelete = TCatalogueDialogs::Button(grpMedia, "btnMTDelete", QStringLiteral("删除"));
    btnMTClear = TCatalogueDialogs::Button(grpMedia, "btnMTClear", QStringLiteral("清空"));
    btnMTImport = TCatalogueDialogs::Button(grpMedia, "btnMTImport", QStringLiteral("导入"));
    btnMTExport = TCatalogueDialogs::Button(grpMedia, "btnMTExport", QStringLiteral("导出"));
    for (QPushButton* b : {btnMTAdd, btnMTDelete, btnMTClear, btnMTImport, btnMTExport}) mRow->addWidget(b);
    mLay->addLayout(mRow);
    lay->addWidget(grpMedia, 1);

    grpCond = new QGroupBox(QStringLiteral("[第二步：设置过滤条件]"), editor);
    grpCond->setObjectName(QStringLiteral("grpCond"));
    auto* g = new QGridLayout(grpCond);
    auto* betChars = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 +]*")), this);
    // The combo and edit pointers are taken by reference, so one call creates the controls of a
    // row and stores them in the members. The name combos start empty because ShowMedia fills them
    // from FMedia.
    auto mediumRow = [&](int row, const QString& label, QComboBox*& names, QLineEdit*& edit, const char* cName,
                         const char* eName) {
        g->addWidget(TCatalogueDialogs::Label(grpCond, label), row, 0);
        names = TCatalogueDialogs::Combo(grpCond, cName, {});
        names->setMinimumWidth(110);
        g->addWidget(names, row, 1);
        edit = new QLineEdit(grpCond);
        edit->setObjectName(QString::fromLatin1(eName));
        // Only digits, blanks and "+" make a bet text.
        edit->setValidator(betChars);
        g->addWidget(edit, row, 2, 1, 3);
    };
    mediumRow(0, QStringLiteral("A："), cbxMTName1, edtMedia1, "cbxMTName1", "edtMedia1");
    mediumRow(1, QStringLiteral("B："), cbxMTName2, edtMedia2, "cbxMTName2", "edtMedia2");
    // The difference is hits of A minus hits of B, so it can be negative: 2 hits against 5 gives
    // -3. The tolerance defaults lie two outside the own range on both sides, the same margin
    // btnHisFltClick applies to an assistant answer.
    const QStringList items = TCatalogueDialogs::NumberItems(-7, 7);
    cbxMin = TCatalogueDialogs::Combo(grpCond, "cbxMin", items, QStringLiteral("-2"));
    cbxMax = TCatalogueDialogs::Combo(grpCond, "cbxMax", items, QStringLiteral("2"));
    cbxErrMin = TCatalogueDialogs::Combo(grpCond, "cbxErrMin", items, QStringLiteral("-4"));
    cbxErrMax = TCatalogueDialogs::Combo(grpCond, "cbxErrMax", items, QStringLiteral("4"));
    auto rangeRow = [&](int row, const QString& label, QComboBox* a, QComboBox* b) {
        g->addWidget(TCatalogueDialogs::Label(grpCond, label), row, 0, 1, 2);
        auto* r = new QHBoxLayout;
        r->addWidget(a);
        r->addWidget(TCatalogueDialogs::Label(grpCond, QStringLiteral("-")));
        r->addWidget(b);
        r->addStretch();
        g->addLayout(r, row, 2, 1, 3);
    };
    rangeRow(2, QStringLiteral("媒体A-B 命中场次差范围："), cbxMin, cbxMax);
    rangeRow(3, QStringLiteral("媒体A-B 命中场次差容错范围："), cbxErrMin, cbxErrMax);
    g->setColumnStretch(2, 1);
    auto* bRow = new QHBoxLayout;
    btnAddAll = TCatalogueDialogs::Button(grpCond, "btnAddAll", QStringLiteral("添加全部"));
    btnApplyMod = TCatalogueDialogs::Button(grpCond, "btnApplyMod", QStringLiteral("应用媒体对比模板"));
    btnExportMod = TCatalogueDialogs::Button(grpCond, "btnExportMod", QStringLiteral("导出媒体对比模板"));
    bRow->addWidget(btnAddAll);
    bRow->addStretch();
    bRow->addWidget(btnApplyMod);
    bRow->addWidget(btnExportMod);
    g->addLayout(bRow, 4, 0, 1, 5);
    lay->addWidget(grpCond);
    SetEditor(editor);

    connect(btnMTAdd, &QPushButton::clicked, this, &TfrmFltSupMComp::btnMTAddClick);
    connect(btnMTDelete, &QPushButton::clicked, this, &TfrmFltSupMComp::btnMTDeleteClick);
    connect(btnMTClear, &QPushButton::clicked, this, &TfrmFltSupMComp::btnMTClearClick);
    connect(btnMTImport, &QPushButton::clicked, this, &TfrmFltSupMComp::btnMTImportClick);
    connect(btnMTExport, &QPushButton::clicked, this, &TfrmFltSupMComp::btnMTExportClick);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmFltSupMComp::btnAddAllClick);
    connect(btnApplyMod, &QPushButton::clicked, this, &TfrmFltSupMComp::btnApplyModClick);
    connect(btnExportMod, &QPushButton::clicked, this, &TfrmFltSupMComp::btnExportModClick);
    connect(lvwMTData, &QTreeWidget::itemSelectionChanged, this, &TfrmFltSupMComp::UpdateMTInfo);
    connect(lvwMTData, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditMediumClick(lvwMTData->indexOfTopLevelItem(item)); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex. ShowMedia
    // can therefore rebuild the name lists without overwriting a bet typed into the edits.
    connect(cbxMTName1, &QComboBox::activated, this, [this] { NameChosen(cbxMTName1, edtMedia1); });
    connect(cbxMTName2, &QComboBox::activated, this, [this] { NameChosen(cbxMTName2, edtMedia2); });
    resize(1120, 640);
}

// ---- media list ---------------------------------------------------------------------------------

void TfrmFltSupMComp::ShowMedia() {
    // The chosen names must be read before the lists are cleared, since clearing drops the current
    // text. They are looked up again by name at the end, because an index may point to another
    // medium after a deletion.
    const QString n1 = cbxMTName1->currentText(), n2 = cbxMTName2->currentText();
    lvwMTData->clear();
    cbxMTName1->clear();
    cbxMTName2->clear();
    for (const TMediaChip& m : FMedia) {
        auto* item = new QTreeWidgetItem(lvwMTData, {m.MediaName, m.ChipText});
        item->setToolTip(1, m.ChipText);
        cbxMTName1->addItem(m.MediaName);
        cbxMTName2->addItem(m.MediaName);
    }
    // findText gives -1 for a name that is gone, which leaves the combo without a choice. The bet
    // edits are not touched here.
    cbxMTName1->setCurrentIndex(cbxMTName1->findText(n1));
    cbxMTName2->setCurrentIndex(cbxMTName2->findText(n2));
    UpdateMTInfo();
}

// Shows the position of the current row and the number of media: the third of ten reads 3/10. A
// current row can remain after its selection was removed, so the row must also be selected;
// otherwise -1 is used and the first number is 0.
void TfrmFltSupMComp::UpdateMTInfo() {
    const QModelIndex cur = lvwMTData->currentIndex();
    const int row = cur.isValid() && lvwMTData->selectionModel()->isRowSelected(cur.row(), {}) ? cur.row() : -1;
    lblMTInfo->setText(QStringLiteral("%1/%2").arg(row + 1).arg(FMedia.size()));
}

// The index, not the name, finds the bet. Two media with the same name therefore still give their
// own bets. With no choice the index is -1 and the edit keeps its text.
void TfrmFltSupMComp::NameChosen(QComboBox* names, QLineEdit* edit) {
    const int i = names->currentIndex();
    if (i >= 0 && i < int(FMedia.size())) edit->setText(FMedia[size_t(i)].ChipText);
}

void TfrmFltSupMComp::AddMedium(const QString& name, const QString& bet) {
    FMedia.push_back({TMediaFiles::CleanName(name), bet.trimmed()});
    ShowMedia();
}

// Cancelling the bet dialog changes nothing. The name is completed first, with the bar replaced
// and the count appended, and then tested, so NameFault judges the text that is about to be
// stored.
void TfrmFltSupMComp::btnMTAddClick() {
    TMediaBetEdit edit;
    if (!TFltDialogHooks::EditMediaBet(edit, this)) return;
    QString name = edit.MediaName.trimmed();
    // A bar separates the name from the bet in a comparison line, so it is replaced by an
    // underscore here.
    name.replace(u'|', u'_');
    if (edit.AutoCount) {
        int32_t count = 0;
        try {
            // A bet that cannot be counted throws. The count then stays 0 and the medium is still
            // offered under a name ending in _0; a bet counted as 28 would give a name ending in
            // _28.
            count = TAChipFunc::GetStrChipCount(edit.ChipText);
        } catch (const std::exception&) {
        }
        name += u'_' + QString::number(count);
    }
    // The other separators would break the media line or the template keys.
    if (const QString fault = TMediaTemplates::NameFault(name); !fault.isEmpty()) {
        TShareFunc::ShowWarningBox(TMediaTemplates::BadMediaNameText(fault), this);
        return;
    }
    AddMedium(name, edit.ChipText);
    // ShowMedia has rebuilt the tree and lost the current row. The new medium was appended, so it
    // is the last item.
    lvwMTData->setCurrentItem(lvwMTData->topLevelItem(int(FMedia.size()) - 1));
}

// Only the bet of an existing medium can change; the name is locked in the dialog and not read
// back. The row check also covers the -1 that indexOfTopLevelItem returns for an item it does not
// find.
void TfrmFltSupMComp::EditMediumClick(int row) {
    if (row < 0 || row >= int(FMedia.size())) return;
    TMediaBetEdit edit;
    edit.MediaName = FMedia[size_t(row)].MediaName;
    edit.ChipText = FMedia[size_t(row)].ChipText;
    edit.NameEditable = false;
    if (!TFltDialogHooks::EditMediaBet(edit, this)) return;
    FMedia[size_t(row)].ChipText = edit.ChipText.trimmed();
    ShowMedia();
    // The rebuilt tree has new items, so the edited row is made current again by its number, which
    // an edit does not change.
    lvwMTData->setCurrentItem(lvwMTData->topLevelItem(row));
}

// The set sorts the row numbers and removes duplicates. Erasing starts with the highest: for rows
// 1 and 3, erasing 1 first would move the old row 3 to place 2 and the second erase would hit the
// wrong medium.
void TfrmFltSupMComp::btnMTDeleteClick() {
    std::set<int> rows;
    for (QTreeWidgetItem* item : lvwMTData->selectedItems()) rows.insert(lvwMTData->indexOfTopLevelItem(item));
    if (rows.empty()) return;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) FMedia.erase(FMedia.begin() + *it);
    ShowMedia();
}

void TfrmFltSupMComp::btnMTClearClick() {
    if (FMedia.empty()) return;
    if (TShareFunc::AskBox(QStringLiteral("确实要删除所有媒体数据吗？"), QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    FMedia.clear();
    ShowMedia();
}

void TfrmFltSupMComp::btnMTImportClick() {
    QString path;
    if (!OpenFileDialog(QStringLiteral("媒体投注文件(*.mdc)|*.mdc|超级媒体文件(*.slm)|*.slm"), ChipDir, false, path)) return;
    ImportMedia(path);
}

// Adds the media of a file behind those already listed. LoadMediaChips reports no result that is
// used here, so an empty chip list is what counts as failure, and the media list is then left
// unchanged.
bool TfrmFltSupMComp::ImportMedia(const QString& path) {
    TArrMediaChip chips;
    TChipStream::LoadMediaChips(TMediaFiles::ResolvePath(path), chips);
    if (chips.empty()) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，打开文件失败！\r\n文件格式错误或文件已损坏！"), this);
        return false;
    }
    // The reader gives the last line first; the list takes the file's order.
    std::reverse(chips.begin(), chips.end());
    // Names pass through CleanName just as in AddMedium. The entries are pushed directly so that
    // the tree is rebuilt once for the file and not once for each medium.
    for (const TMediaChip& c : chips) FMedia.push_back({TMediaFiles::CleanName(c.MediaName), c.ChipText.trimmed()});
    ShowMedia();
    return true;
}

void TfrmFltSupMComp::btnMTExportClick() {
    if (FMedia.empty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，媒体投注为空，保存失败！"), this);
        return;
    }
    QString path;
    if (!SaveFileDialog(QStringLiteral("媒体投注文件(*.mdc)|*.mdc"), ChipDir, QStringLiteral("媒体投注结果.mdc"),
                        QStringLiteral("mdc"), path))
        return;
    // SaveMdc fills the error text when it fails, and the text is appended to the message. The
    // list itself is not changed by an export.
    QString error;
    if (!TMediaFiles::SaveMdc(path, FMedia, &error))
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + error, this);
}

// ---- lines --------------------------------------------------------------------------------------

QString TfrmFltSupMComp::GetConditionText() {
    // The media travel in front of the comparisons in the same text. Reading the text back thus
    // restores the media list too, and not just the bets that happen to be used in a comparison.
    return TMediaFiles::CompMediaLine(FMedia) + u';' + FLines.join(QStringLiteral("\r\n"));
}

void TfrmFltSupMComp::SetConditionText(const QString& text, bool replace) {
    QStringList lines = SplitTextLines(TSupFilter::UnpackCondText(text));
    // A text typed without the media line starts with a comparison line, which stays a line.
    if (!lines.isEmpty() && !TMediaFiles::IsCompLine(lines.first())) {
        for (const TMediaChip& m : TMediaFiles::SplitCompMediaLine(lines.first()))
            FMedia.push_back({m.MediaName.trimmed(), m.ChipText.trimmed()});
        // Once its media are stored, the media line has to leave the list; otherwise it would be
        // shown and kept as a comparison.
        lines.removeFirst();
        ShowMedia();
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    // By this point blank lines at the end are gone, so they do not become empty conditions. Blank
    // lines between others stay.
    if (replace) FLines = lines;
    else FLines += lines;
    RefreshCondList(-1);
}

// Reads the four combos without checking them, so callers run CheckRange on both pairs before
// using the result. toInt gives 0 for a combo without a choice, which cannot be told from a chosen
// 0.
TCompRanges TfrmFltSupMComp::Ranges() const {
    TCompRanges r;
    r.Min = cbxMin->currentText().toInt();
    r.Max = cbxMax->currentText().toInt();
    r.TolMin = cbxErrMin->currentText().toInt();
    r.TolMax = cbxErrMax->currentText().toInt();
    return r;
}

// Builds the line from the edits, so a bet may be typed without being in the media list. An empty
// result tells the caller that there is no line to add or replace.
QString TfrmFltSupMComp::ControlsToLine() {
    const QString a = edtMedia1->text().trimmed(), b = edtMedia2->text().trimmed();
    bool bad = !TAChipFunc::CheckChipText(a).isEmpty() || !TAChipFunc::CheckChipText(b).isEmpty();
    // An empty or unreadable compound would never compare.
    uint64_t mask = 0;
    QString why;
    // The empty tests stand before BetMask, and the chain stops at the first fault. The mask and
    // the reason are needed only for the calls; the user gets the one general message with its
    // example.
    bad = bad || a.isEmpty() || b.isEmpty() || !TCatalogueLines::BetMask(a, mask, why) || !TCatalogueLines::BetMask(b, mask, why);
    if (bad) {
        TShareFunc::ShowWarningBox(BadBetsText(), this);
        return {};
    }
    const TCompRanges r = Ranges();
    if (!CheckRange(r.Min, r.Max, true) || !CheckRange(r.TolMin, r.TolMax, true)) return {};
    return TMediaFiles::CompLine({cbxMTName1->currentText(), a}, {cbxMTName2->currentText(), b}, r);
}

// Each separator is searched from behind the previous one, and a missing one carries -1 down the
// chain, so a broken line returns before a control is changed. In A|01 02-B|03 04:-2~2|-4~4 the
// positions are 1, 7, 9 and 15. The first dash behind the first bar ends bet A, so a dash inside
// either name does no harm.
void TfrmFltSupMComp::LineToControls(const QString& line) {
    const int bar1 = int(line.indexOf(u'|'));
    const int dash = bar1 < 0 ? -1 : int(line.indexOf(u'-', bar1 + 1));
    const int bar2 = dash < 0 ? -1 : int(line.indexOf(u'|', dash + 1));
    const int colon = bar2 < 0 ? -1 : int(line.indexOf(u':', bar2 + 1));
    if (colon < 0) return;
    TCatalogueDialogs::SelectText(cbxMTName1, line.left(bar1));
    edtMedia1->setText(line.mid(bar1 + 1, dash - bar1 - 1).trimmed());
    TCatalogueDialogs::SelectText(cbxMTName2, line.mid(dash + 1, bar2 - dash - 1));
    edtMedia2->setText(line.mid(bar2 + 1, colon - bar2 - 1).trimmed());
    const QString rest = line.mid(colon + 1);
    // The bounds are separated by a tilde because a minus sign may belong to the number. From
    // -2~2|-4~4 the own range becomes -2 and 2, the tolerance -4 and 4.
    const QString own = rest.section(u'|', 0, 0), tol = rest.section(u'|', 1, 1);
    TCatalogueDialogs::SelectText(cbxMin, own.section(u'~', 0, 0).trimmed());
    TCatalogueDialogs::SelectText(cbxMax, own.section(u'~', 1, 1).left(10).trimmed());
    TCatalogueDialogs::SelectText(cbxErrMin, tol.section(u'~', 0, 0).trimmed());
    TCatalogueDialogs::SelectText(cbxErrMax, tol.section(u'~', 1, 1).left(10).trimmed());
}

// The assistant works on the two names, joined as A|B. The bets are not needed, so they are not
// checked here.
QString TfrmFltSupMComp::GetAideText() {
    const QString a = cbxMTName1->currentText().trimmed(), b = cbxMTName2->currentText().trimmed();
    if (a.isEmpty() || b.isEmpty()) return {};
    return a + u'|' + b;
}

void TfrmFltSupMComp::btnHisFltClick() {
    const QString aide = GetAideText();
    if (aide.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，请选择需要分析的媒体！"), this);
        return;
    }
    // An answer that cannot be read as a range leaves the four combos as they were.
    int32_t min = 0, max = 0;
    if (!TCatalogueDialogs::ParseAssistantRange(TFltDialogHooks::ShowFltAssistant(windowTitle(), aide, HelpContext), min, max))
        return;
    // The lists hold -7..7: an answer beyond them takes the nearest item.
    const int last = cbxMin->count() - 1;
    const int iMin = std::clamp(cbxMin->findText(QString::number(std::clamp(min, -7, 7))), 0, last);
    const int iMax = std::clamp(cbxMax->findText(QString::number(std::clamp(max, -7, 7))), 0, last);
    cbxMin->setCurrentIndex(iMin);
    cbxMax->setCurrentIndex(iMax);
    // The tolerance is set two list places wider and held within the list. For an answer of -9 to
    // 3 the own range becomes -7 to 3; the tolerance cannot go below -7 and ends at 5.
    cbxErrMin->setCurrentIndex(std::clamp(iMin - 2, 0, last));
    cbxErrMax->setCurrentIndex(std::clamp(iMax + 2, 0, last));
}

// The number of pairs grows with the square of the media count, which is why a long list needs a
// confirmation first. The ranges in the combos are checked once and then go into all the new
// lines; the bet edits play no part.
void TfrmFltSupMComp::btnAddAllClick() {
    if (FMedia.size() > size_t(kManyMedia)
        && TShareFunc::AskBox(QStringLiteral("当前使用的媒体推荐投注太多，确实需要继续执行吗？"), QMessageBox::Yes | QMessageBox::No, this)
               != QMessageBox::Yes)
        return;
    const TCompRanges r = Ranges();
    if (!CheckRange(r.Min, r.Max, true) || !CheckRange(r.TolMin, r.TolMax, true)) return;
    const QStringList pairs = TMediaFiles::AllPairLines(FMedia, r);
    if (pairs.isEmpty()) return;
    const TFitWaitCursor wait;
    FLines += pairs;
    // The new lines follow the existing ones, so the index passed is that of the last new line.
    RefreshCondList(int(FLines.size()) - 1);
    lstFilterClick();
}

void TfrmFltSupMComp::btnApplyModClick() {
    const std::optional<TTemplateFile::Section> s = TCatalogueDialogs::PickTemplate(TMediaTemplates::MediaCompare);
    if (!s) return;
    // ApplyComp changes FLines in place and returns the rows that the template does not cover. The
    // inner block ends before the question so that the wait cursor is gone when the user has to
    // answer.
    std::vector<int> missing;
    {
        const TFitWaitCursor wait;
        missing = TMediaTemplates::ApplyComp(FLines, *s);
        RefreshCondList(-1);
    }
    if (missing.empty()) return;
    if (TShareFunc::AskBox(QStringLiteral("有 %1 个媒体对比未包含在模板中！\r\n要删除该部分媒体对比记录吗？").arg(missing.size()),
                           QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;
    const TFitWaitCursor wait;
    // Rows are removed from the back so that the numbers still to come stay right. This needs the
    // row numbers in ascending order. Answering no keeps these lines.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) FLines.removeAt(*it);
    RefreshCondList(-1);
}

void TfrmFltSupMComp::btnExportModClick() {
    const QList<TTemplateFile::Entry> entries = TMediaTemplates::ExportComp(FLines);
    if (entries.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，当前过滤条件为空！"), this);
        return;
    }
    TCatalogueDialogs::SaveTemplateAs(TMediaTemplates::FilePath(TMediaTemplates::MediaCompare), entries, this);
}

std::unique_ptr<TFilter> TfrmFltSupMComp::CreateFilter() { return std::make_unique<TSupMCompFlt>(); }

// The dialog is local to the call, so the media list lasts no longer than one edit. The media must
// be part of the condition text to be there the next time.
bool TSupMCompFlt::EditSettings() {
    TfrmFltSupMComp dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
