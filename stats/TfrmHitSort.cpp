/*
 * Counts how many numbers the bets of the current result share with the bets of a compound list,
 * and shows the counts in a sortable list that paints its own rows. Show takes the result from an
 * installed provider, parses the list with SetCompounds, counts once and then runs the window
 * modally. btnStatClick splits the result's compound records, counts over a source built on the
 * stream and puts the outcome into rows_, which the view reads through a pointer. After a change
 * of rows_ the view needs Reload, so that sort mark, current row and scroll range fit again.
 */
#include "TfrmHitSort.h"

#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_FileError.h"
#include "unt_HelpContext.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace dv {
namespace {

// A function-local static exists from its first use, so the provider can be set at any point of
// program start. While it is empty, ResultStream gives null and Show refuses to open a window.
std::function<TChipStream*()>& resultStream() {
    static std::function<TChipStream*()> s;
    return s;
}
// May stay empty: SplitResult tests it before the call.
std::function<void()>& resultReload() {
    static std::function<void()> f;
    return f;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor does
// it on an exception as well.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- the list ---------------------------------------------------------------------------------

THitListView::THitListView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("lvwHit"));
    // The model has no rows and just carries the captions; the cells come from THitSortRows while
    // painting, so the header costs the same for ten rows as for millions.
    headerModel_ = new QStandardItemModel(0, THitSortRows::kColumns, this);
    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setObjectName(QStringLiteral("hdrHit"));
    header_->setModel(headerModel_);
    header_->setSectionsClickable(true);
    header_->setHighlightSections(false);
    header_->setSortIndicatorShown(false);
    header_->setStretchLastSection(false);
    // Hidden rather than left out, so that section numbers and the column numbers of THitSortRows
    // stay equal.
    header_->hideSection(0);  // the row number: the order among equal values
    // Reserves the strip above the viewport into which resizeEvent lays the header; without the
    // margin the header would cover the first row.
    setViewportMargins(0, header_->sizeHint().height(), 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    connect(header_, &QHeaderView::sectionClicked, this, &THitListView::ColumnClick);
    // A wider or narrower column changes the total length, hence the horizontal range, and shifts
    // the cells to its right.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        UpdateScrollBars();
        viewport()->update();
    });
}

// Gives each shown column the width of its caption or of a sample text, whichever is wider, plus
// some air. paintEvent takes 8 pixels off again: a sample 60 wide makes a section of 70 and a cell
// of 62. A list that is too short yields empty captions through value(), and the sample width then
// decides.
void THitListView::SetCaptions(const QStringList& captions) {
    headerModel_->setHorizontalHeaderLabels(captions);
    const QFontMetrics fm(font());
    header_->resizeSection(1, std::max(fm.horizontalAdvance(captions.value(1)),
                                       fm.horizontalAdvance(QStringLiteral("00 00 00 00 00 00 00 + 00 00 00"))) + 16);
    for (int c = 2; c < THitSortRows::kColumns; ++c)
        header_->resizeSection(c, std::max(fm.horizontalAdvance(captions.value(c)), fm.horizontalAdvance(QStringLiteral("00000000"))) + 10);
}

// The rows are not owned and must outlive their use here; null is allowed and shows an empty list.
void THitListView::SetRows(THitSortRows* rows) {
    rows_ = rows;
    Reload();
}

// Painting, mouse hits and scrolling all divide or step by this height, so they must take it from
// here to agree on which row lies where.
int THitListView::RowHeight() const { return fontMetrics().height() + 6; }

// The vertical bar counts rows, not pixels, so its value is the index of the first row in sight.
int64_t THitListView::TopRow() const { return verticalScrollBar()->value(); }

// Brings the view in line with rows_ after a count or a sort. The current row is a position and
// not a bet: after a sort the mark stays at its place and so may stand on another bet, and it is
// dropped when the list has become too short.
void THitListView::Reload() {
    if (rows_ && rows_->SortColumn() >= 0) {
        header_->setSortIndicatorShown(true);
        header_->setSortIndicator(rows_->SortColumn(), rows_->Ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        header_->setSortIndicatorShown(false);
    }
    if (!rows_ || current_ >= rows_->Count()) current_ = -1;
    UpdateScrollBars();
    viewport()->update();
}

// A new column starts ascending, the column already sorted by turns round: after column 3
// ascending, a click on 3 gives descending and a click on 5 ascending. Column 0 and the -1 of no
// section are ignored.
void THitListView::ColumnClick(int column) {
    if (!rows_ || column < 1) return;
    const bool ascending = column == rows_->SortColumn() ? !rows_->Ascending() : true;
    {
        // The inner block ends the hourglass before Reload and before the receivers of Sorted run.
        TWaitCursor wait;
        rows_->Sort(column, ascending);
    }
    verticalScrollBar()->setValue(0);
    Reload();
    emit Sorted();
}

// Rows vertically, pixels horizontally. With 100 rows of height 20 in a viewport 410 high, 20 rows
// fit in full and the range ends at 80, so the last page shows rows 80 to 99. Rounding down leaves
// out a cut-off row, which lets the last row scroll fully into sight; the minimum of 1 covers a
// viewport lower than one row.
void THitListView::UpdateScrollBars() {
    const int64_t n = rows_ ? rows_->Count() : 0;
    const int visible = std::max(1, viewport()->height() / RowHeight());
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, int(std::max<int64_t>(0, n - visible)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, header_->length() - viewport()->width()));
}

void THitListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QRect vg = viewport()->geometry();
    // The header is a child of the scroll area and not of the viewport, so no layout moves it; it
    // has to be placed by hand at each resize.
    header_->setGeometry(vg.left(), vg.top() - header_->sizeHint().height(), vg.width(), header_->sizeHint().height());
    UpdateScrollBars();
}

// The deltas are not needed, as painting reads the bar positions afresh. The header offset has to
// be set first, because paintEvent takes the cell positions from the header.
void THitListView::scrollContentsBy(int, int) {
    header_->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

// A font change alters RowHeight and a resize the number of rows that fit; both make the old
// scroll range stale.
bool THitListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize) UpdateScrollBars();
    return QAbstractScrollArea::viewportEvent(event);
}

void THitListView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    if (!rows_) return;
    const int h = RowHeight();
    const int64_t top = TopRow();
    const int64_t n = rows_->Count();
    const QPalette& pal = palette();
    // Runs until y leaves the viewport, so a row cut off at the bottom is painted too, although
    // the scroll range does not count it as visible.
    for (int64_t r = top, y = 0; r < n && y < viewport()->height(); ++r, y += h) {
        const QRect line(0, int(y), viewport()->width(), h);
        const bool current = r == current_;
        p.fillRect(line, current ? pal.highlight() : ((r & 1) ? pal.alternateBase() : pal.base()));
        for (int v = 0; v < header_->count(); ++v) {
            // Walks in visual order but asks for text by logical column, so the cells follow the
            // header whatever its section order.
            const int c = header_->logicalIndex(v);
            if (header_->isSectionHidden(c)) continue;
            const QRect cell(header_->sectionViewportPosition(c) + 4, int(y), header_->sectionSize(c) - 8, h);
            const QString text = rows_->CellText(r, c);
            // A count of nothing stands out in red.
            QColor colour = current ? pal.highlightedText().color() : pal.text().color();
            // Columns 2 to 9 are the counts for 0 to 7 shared numbers; the average in column 10
            // stays out. The current row keeps the highlight colour, on which red would be hard to
            // read.
            if (!current && c >= 2 && c <= 9 && text == QStringLiteral("0")) colour = Qt::red;
            p.setPen(colour);
            p.drawText(cell, Qt::AlignVCenter | (c == 1 ? Qt::AlignLeft : Qt::AlignHCenter), text);
        }
    }
}

// Takes any row number and clamps it, so the key handler can step past both ends. It scrolls no
// further than needed: with 20 rows visible from row 0, row 25 moves the top to 25 - 20 + 1 = 6,
// and rows 6 to 25 are in sight.
void THitListView::MakeCurrent(int64_t row) {
    if (!rows_ || rows_->Count() == 0) return;
    current_ = std::clamp<int64_t>(row, 0, rows_->Count() - 1);
    const int visible = std::max(1, viewport()->height() / RowHeight());
    if (current_ < TopRow()) verticalScrollBar()->setValue(int(current_));
    else if (current_ >= TopRow() + visible) verticalScrollBar()->setValue(int(current_ - visible + 1));
    viewport()->update();
}

void THitListView::mousePressEvent(QMouseEvent* event) {
    // With rows 20 high and row 10 on top, a click at y 45 hits row 10 + 45 / 20 = 12. A click
    // below the last row keeps the current one.
    const int64_t row = TopRow() + event->position().toPoint().y() / RowHeight();
    if (rows_ && row < rows_->Count()) MakeCurrent(row);
    QAbstractScrollArea::mousePressEvent(event);
}

void THitListView::keyPressEvent(QKeyEvent* event) {
    const int visible = std::max(1, viewport()->height() / RowHeight());
    // The handled keys return without the base class, which would otherwise scroll the bars on its
    // own.
    switch (event->key()) {
    case Qt::Key_Up: MakeCurrent(current_ - 1); return;
    case Qt::Key_Down: MakeCurrent(current_ + 1); return;
    case Qt::Key_PageUp: MakeCurrent(current_ - visible); return;
    // Without a current row (-1) the step starts from row 0, so the first press lands a full page
    // down.
    case Qt::Key_PageDown: MakeCurrent(std::max<int64_t>(current_, 0) + visible); return;
    case Qt::Key_Home: MakeCurrent(0); return;
    case Qt::Key_End: MakeCurrent(rows_ ? rows_->Count() - 1 : 0); return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

// ---- media to bet -----------------------------------------------------------------------------

void TfrmHitSort::SetResultStream(std::function<TChipStream*()> provider) { resultStream() = std::move(provider); }
// The provider is asked at each call and its pointer is not kept, so the answer is the result of
// that moment.
TChipStream* TfrmHitSort::ResultStream() { return resultStream() ? resultStream()() : nullptr; }
void TfrmHitSort::SetResultReload(std::function<void()> reload) { resultReload() = std::move(reload); }

TfrmHitSort::TfrmHitSort(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmHitSort"));
    setWindowTitle(QStringLiteral("命中统计"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 0);
    auto* top = new QHBoxLayout;
    lblHeader = new QLabel(QStringLiteral("媒体—投注命中分布统计"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    lblHeader->setFont(hf);
    lblHeader->setStyleSheet(QStringLiteral("color: #003399;"));
    top->addWidget(lblHeader);
    top->addStretch(1);
    btnStat = new QPushButton(QStringLiteral("统计"), this);
    btnStat->setObjectName(QStringLiteral("btnStat"));
    btnStat->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("关 闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnHelp = new QPushButton(QStringLiteral("帮助"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // Within a dialog an auto-default button takes over Enter when it has the focus; switched off,
    // Enter stays with btnStat.
    for (QPushButton* b : {btnClose, btnHelp}) b->setAutoDefault(false);
    for (QPushButton* b : {btnStat, btnClose, btnHelp}) top->addWidget(b);
    root->addLayout(top);

    lvwHit = new THitListView(this);
    lvwHit->setToolTip(QStringLiteral("点击表格标题可排序"));
    // The captions go by column number: an empty one for the hidden column 0, the bet text, eight
    // counts, the average.
    QStringList captions{QString(), QStringLiteral("   媒体投注复式")};
    for (int j = 0; j <= 7; ++j) captions << QStringLiteral("中%1球").arg(j);
    captions << QStringLiteral("平均命中");
    lvwHit->SetCaptions(captions);
    // The view keeps this address, so later counts change rows_ in place and need just a Reload.
    lvwHit->SetRows(&rows_);
    root->addWidget(lvwHit, 1);

    auto* bottom = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("（点击表格标题可进行排序）"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    bottom->addWidget(note);
    bottom->addStretch(1);
    lblExport = new QLabel(QStringLiteral("导出前"), this);
    cbxCount = new QComboBox(this);
    cbxCount->setObjectName(QStringLiteral("cbxCount"));
    cbxCount->setEditable(true);
    cbxCount->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("50"),
                        QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")});
    cbxCount->setCurrentText(QStringLiteral("30"));
    // Digits only (and backspace).
    cbxCount->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), cbxCount));
    lblExportTail = new QLabel(QStringLiteral("条媒体投注"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(lblExport), static_cast<QWidget*>(cbxCount),
                       static_cast<QWidget*>(lblExportTail), static_cast<QWidget*>(btnExport)})
        bottom->addWidget(w);
    root->addLayout(bottom);

    stbInfo = new QStatusBar(this);
    stbInfo->setObjectName(QStringLiteral("stbInfo"));
    stbInfo->setSizeGripEnabled(false);
    lblPane1 = new QLabel(stbInfo);
    lblPane2 = new QLabel(stbInfo);
    stbInfo->addWidget(lblPane1, 1);
    stbInfo->addWidget(lblPane2, 1);
    root->addWidget(stbInfo);

    // Goes through the virtual call at click time, so this one connection also serves the count of
    // TfrmHitResult.
    connect(btnStat, &QPushButton::clicked, this, [this] { btnStatClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::HitSort); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    resize(940, 540);
}

TfrmHitSort::~TfrmHitSort() = default;

bool TfrmHitSort::SetCompounds(const QString& text) {
    compounds_ = ParseCompoundList(text);
    lblPane1->setText(QStringLiteral("媒体复式：%1 条").arg(compounds_.Masks.size()));
    const TChipStream* s = ResultStream();
    lblPane2->setText(QStringLiteral("当前投注结果：%1 条").arg(s ? s->TotalBets : 0));
    return !compounds_.Masks.empty();
}

// Returns at once when there is nothing to split. Otherwise both kinds of exception end in a
// message and leave ok false, so the progress window is closed on failure as well, and the reload
// callback runs after a successful split alone. The bet total in the status bar is read again at
// the end, because the split works on the stream itself.
bool TfrmHitSort::SplitResult() {
    TChipStream* s = ResultStream();
    if (!s) return false;
    if (s->CompoundCount <= 0) return true;
    bool ok = false;
    try {
        ok = s->UnCombineChips(*TfrmProgress::Instance());
    } catch (const EFileError& e) {
        TShareFunc::ShowErrorBox(e.Message(), this);
    } catch (const std::exception& e) {
        TShareFunc::ShowErrorBox(QString::fromUtf8(e.what()), this);
    }
    TfrmProgress::Instance()->close();
    if (ok && resultReload()) resultReload()();
    lblPane2->setText(QStringLiteral("当前投注结果：%1 条").arg(s->TotalBets));
    return ok;
}

void TfrmHitSort::btnStatClick() {
    TChipStream* s = ResultStream();
    if (!s || !s->HasChips(true)) return;
    if (!SplitResult()) return;
    // Built after the split, which changes the records it reads. It stays local until the count
    // has succeeded, so an early return leaves source_, rows_ and the list as a matching set.
    auto source = std::make_unique<TStreamChipSource>(*s);
    TfrmProgress* progress = TfrmProgress::Instance();
    progress->SetInfo(QStringLiteral("正在生成统计图表，请稍等 ..."));
    std::vector<THitCounts> counts;
    const THitScanResult r = THitSort::CountMediaHits(*source, compounds_.Masks, counts, *progress);
    progress->close();
    if (!r.Ok) {
        // One pass gives every compound's counts at its end: a cancelled count has none, and
        // the list stays as it was.
        if (!r.Error.isEmpty()) TShareFunc::ShowErrorBox(r.Error, this);
        return;
    }
    source_ = std::move(source);
    // The texts are copied and not moved, since compounds_ serves the next click on btnStat too;
    // the counts are of no further use here.
    rows_.SetMedia(compounds_.Texts, std::move(counts), s->TotalBets);
    lvwHit->Reload();
}

// The lines follow the present sort order. For the 30 highest averages the column title has to be
// clicked twice, as the first click sorts ascending.
void TfrmHitSort::btnExportClick() {
    if (rows_.Count() == 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，列表中没有可以导出的投注！"), this);
        return;
    }
    QString path;
    if (!SaveFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt"), QString(), QStringLiteral("双色球投注结果.txt"),
                        QStringLiteral("txt"), path))
        return;
    const QStringList lines = rows_.FirstBetTexts(cbxCount->currentText().toLongLong());
    QString text;
    // The last line gets its line break as well.
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    QString error;
    if (!TTextFile::WriteGbk(path, text, &error)) TShareFunc::ShowErrorBox(error, this);
}

// Form must offer SetCompounds, Compounds and btnStatClick as this class does. The checks run from
// the result to the list, and the count comes before the window is shown. A cancelled or failed
// count does not stop the window from opening: the user can start it again with btnStat.
template <class Form>
void TfrmHitSort::Show(const QString& compounds) {
    TChipStream* s = ResultStream();
    if (!s) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注结果为空，请先进行投注操作！"));
        return;
    }
    if (!s->HasChips(true)) return;
    // The window belongs to the desktop, as every statistics window.
    Form form(nullptr);
    if (!form.SetCompounds(compounds)) {
        TShareFunc::ShowWarningBox(EmptyListText());
        return;
    }
    if (form.Compounds().BadLines > 0)
        TShareFunc::ShowInfoBox(QStringLiteral("媒体复式中有 %1 行不是有效的投注号码，已略过。").arg(form.Compounds().BadLines));
    form.btnStatClick();
    TModalSeam::Exec(&form);
}

// The template body is known in this file alone, so its instantiations belong here too.
void TfrmHitSort::ShowHitSort(const QString& compounds) { Show<TfrmHitSort>(compounds); }

// ---- bet to media -----------------------------------------------------------------------------

TfrmHitResult::TfrmHitResult(QWidget* parent) : TfrmHitSort(parent) {
    setObjectName(QStringLiteral("frmHitResult"));
    lblHeader->setText(QStringLiteral("投注—媒体命中分布统计"));
    QStringList captions{QString(), QStringLiteral("      投注结果")};
    for (int j = 0; j <= 7; ++j) captions << QStringLiteral("中%1球").arg(j);
    captions << QStringLiteral("平均命中");
    lvwHit->SetCaptions(captions);
    lblExportTail->setText(QStringLiteral("条投注结果"));
}

void TfrmHitResult::ShowHitResult(const QString& compounds) { Show<TfrmHitResult>(compounds); }

// The same steps as in the base class, with one row per result bet and a different treatment of a
// cancel: there the count is dropped, here the table filled so far is shown.
void TfrmHitResult::btnStatClick() {
    TChipStream* s = ResultStream();
    if (!s || !s->HasChips(true)) return;
    if (!SplitResult()) return;
    auto source = std::make_unique<TStreamChipSource>(*s);
    TfrmProgress* progress = TfrmProgress::Instance();
    progress->SetInfo(QStringLiteral("正在生成统计图表，请稍等 ..."));
    TBetHitTable table;
    const THitScanResult r = THitSort::CountBetHits(*source, compounds_.Masks, table, *progress);
    progress->close();
    if (!r.Ok && !r.Cancelled) {
        TShareFunc::ShowErrorBox(r.Error, this);
        return;
    }
    // A cancel keeps the bets counted so far, from the first.
    rows_.SetBets(source.get(), std::move(table));
    // Has to follow SetBets: after the move source.get() would be null. The assignment also
    // destroys the former source, which rows_ has by then exchanged for the new one.
    source_ = std::move(source);
    lvwHit->Reload();
}

} // namespace dv
