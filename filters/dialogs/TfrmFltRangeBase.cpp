/*
 * Lets the user tick rows and columns of a number layout, coloured in a picture, and set how many
 * numbers may fall on them, with optional ranges for empty rows and columns. Each show runs
 * FormShow, which has BuildLayout fill FLayout, places the ball labels by it and marks the numbers
 * of a draw. Ticks colour the ball backgrounds and draws colour the ball texts, so the two do not
 * disturb each other. One condition passes through ControlsToLine and LineToControls;
 * GetConditionText and SetConditionText handle the whole text, with the mask first and the
 * empty-line ranges last.
 */
#include "TfrmFltRangeBase.h"

#include "TRangeFilter.h"
#include "unt_AChipFunc_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// Cells of the layout picture; neighbours share their border line.
constexpr int kBallW = 30;
constexpr int kBallH = 24;
constexpr int kHeadW = 24;
constexpr int kHeadH = 20;

const char16_t* const kRowNames[8] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八"};

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int tag) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setProperty("Tag", tag);
    return b;
}

// A small button that is as wide as its text.
QToolButton* smallButton(QWidget* parent, const QString& name, const QString& text, int tag) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setProperty("Tag", tag);
    b->setMinimumWidth(24);
    return b;
}

QComboBox* rangeCombo(QWidget* parent, const QString& name, int to, int selected) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    TfrmFltBase::FillRangeCombo(c, 0, selected, to);
    return c;
}

// The combo's item equal to the text; none when it is no item.
void selectItem(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

void applyRange(const QString& answer, QComboBox* min, QComboBox* max) {
    const int tilde = int(answer.indexOf(u'~'));
    // 2~4 puts 2 and 4 into the combos; an answer without a tilde changes nothing.
    if (tilde < 0) return;
    selectItem(min, answer.left(tilde).trimmed());
    selectItem(max, answer.mid(tilde + 1).trimmed());
}
} // namespace

TfrmFltRangeBase::TfrmFltRangeBase(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltRangeBase"));
    setWindowTitle(QStringLiteral("号码行列组合过滤"));

    auto* editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("pnlRangeEditor"));
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);

    // the layout picture and the navigator beside it
    auto* top = new QHBoxLayout;
    pnlCode = new QWidget(editor);
    pnlCode->setObjectName(QStringLiteral("pnlCode"));
    // Neighbouring cells share a border, so each adds its size less one, and the final 1 closes
    // the last border: 24+2+7*29+1 gives 230 wide and 20+2+7*23+1 gives 184 high. PlaceBallLabels
    // fits the size to the layout later.
    pnlCode->setFixedSize(kHeadW + 2 + 7 * (kBallW - 1) + 1, kHeadH + 2 + 7 * (kBallH - 1) + 1);
    for (int k = 1; k <= 7; ++k) {
        auto* r = new QLabel(QString::fromUtf16(kRowNames[k - 1]), pnlCode);
        r->setObjectName(QStringLiteral("lblRow%1").arg(k));
        r->setAlignment(Qt::AlignCenter);
        r->setGeometry(0, kHeadH + 2 + (k - 1) * (kBallH - 1), kHeadW, kBallH);
        r->hide();
        lblRow[size_t(k - 1)] = r;
        auto* c = new QLabel(QString::number(k), pnlCode);
        c->setObjectName(QStringLiteral("lblCol%1").arg(k));
        c->setAlignment(Qt::AlignCenter);
        c->setGeometry(kHeadW + 2 + (k - 1) * (kBallW - 1), 0, kBallW, kHeadH);
        c->hide();
        lblCol[size_t(k - 1)] = c;
    }
    // One label per number is made once and kept hidden; PlaceBallLabels moves and shows those the
    // layout uses. 49 numbers fill the seven by seven cells.
    for (int n = 1; n <= 49; ++n) {
        auto* b = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')), pnlCode);
        b->setObjectName(QStringLiteral("lblBall%1").arg(n));
        b->setAlignment(Qt::AlignCenter);
        b->setFrameShape(QFrame::Box);
        b->setAutoFillBackground(true);
        b->resize(kBallW, kBallH);
        b->hide();
    }
    // Labels are indexed by the number their name carries, as the picture is named.
    for (QLabel* l : pnlCode->findChildren<QLabel*>()) {
        const QString name = l->objectName();
        // pnlCode also holds the row and column labels, which are passed over here.
        if (!name.startsWith(QStringLiteral("lblBall"))) continue;
        bool ok = false;
        // The prefix is 7 letters long, so lblBall12 yields 12 and lands at index 11; the name
        // carries no leading zero although the text does.
        const int n = name.mid(7, 2).toInt(&ok);
        if (ok && n >= 1 && n <= 49) FBalls[size_t(n - 1)] = l;
    }
    const QColor cream = CreamColor(), grey = PlainTextColor();
    for (QLabel* b : FBalls) SetBallLook(b, &cream, &grey, 0);
    top->addWidget(pnlCode, 0, Qt::AlignTop);

    auto* nav = new QVBoxLayout;
    nav->addWidget(new QLabel(QStringLiteral("彩票期号："), editor));
    auto* navRow = new QHBoxLayout;
    btnPreIssue = smallButton(editor, QStringLiteral("btnPreIssue"), QStringLiteral("◀"), 0);
    btnPreIssue->setToolTip(QStringLiteral("上一期"));
    edtIssue = new QLineEdit(editor);
    edtIssue->setObjectName(QStringLiteral("edtIssue"));
    edtIssue->setReadOnly(true);
    edtIssue->setAlignment(Qt::AlignCenter);
    edtIssue->setFixedWidth(84);
    btnNextIssue = smallButton(editor, QStringLiteral("btnNextIssue"), QStringLiteral("▶"), 1);
    btnNextIssue->setToolTip(QStringLiteral("下一期"));
    navRow->addWidget(btnPreIssue);
    navRow->addWidget(edtIssue);
    navRow->addWidget(btnNextIssue);
    nav->addLayout(navRow);
    nav->addSpacing(8);
    btnSelectAll = button(editor, QStringLiteral("btnSelectAll"), QStringLiteral("全部选择"), 0);
    btnClearAll = button(editor, QStringLiteral("btnClearAll"), QStringLiteral("全部取消"), 1);
    nav->addWidget(btnSelectAll);
    nav->addWidget(btnClearAll);
    nav->addStretch();
    top->addLayout(nav);
    top->addStretch();
    v->addLayout(top);

    // the row and column boxes
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(2);
    boxes->addWidget(new QLabel(QStringLiteral("选择行号："), editor), 0, 0);
    boxes->addWidget(new QLabel(QStringLiteral("选择列号："), editor), 1, 0);
    for (int k = 1; k <= 8; ++k) {
        auto* r = new QCheckBox(QString::fromUtf16(kRowNames[k - 1]), editor);
        r->setObjectName(QStringLiteral("cbxRow%1").arg(k));
        auto* c = new QCheckBox(QString::number(k), editor);
        c->setObjectName(QStringLiteral("cbxCol%1").arg(k));
        boxes->addWidget(r, 0, k);
        boxes->addWidget(c, 1, k);
    }
    boxes->setColumnStretch(9, 1);
    v->addLayout(boxes);
    for (int k = 1; k <= 8; ++k) {
        FBoxes[size_t(k - 1)] = editor->findChild<QCheckBox*>(QStringLiteral("cbxRow%1").arg(k));
        // Rows take the slots 0 to 7 and columns 8 to 15, so column 3 sits at 8+3-1 = 10.
        FBoxes[size_t(8 + k - 1)] = editor->findChild<QCheckBox*>(QStringLiteral("cbxCol%1").arg(k));
    }
    for (QCheckBox* b : FBoxes) {
        // Hidden until PlaceBallLabels shows as many as the layout has lines; hidden boxes are
        // left out when lines are read, written or selected in bulk.
        b->hide();
        // code that ticks a box colours the picture as a click does
        connect(b, &QCheckBox::toggled, this, &TfrmFltRangeBase::cbxRow1Click);
    }

    // the count ranges
    auto* ranges = new QGridLayout;
    ranges->addWidget(new QLabel(QStringLiteral("出号个数："), editor), 0, 0);
    cbxMin = rangeCombo(editor, QStringLiteral("cbxMin"), 7, 0);
    cbxMax = rangeCombo(editor, QStringLiteral("cbxMax"), 7, 4);
    ranges->addWidget(cbxMin, 0, 1);
    ranges->addWidget(new QLabel(QStringLiteral("～"), editor), 0, 2);
    ranges->addWidget(cbxMax, 0, 3);
    chkRow0 = new QCheckBox(QStringLiteral("空行个数"), editor);
    chkRow0->setObjectName(QStringLiteral("chkRow0"));
    cbxMinRow0 = rangeCombo(editor, QStringLiteral("cbxMinRow0"), 6, 1);
    cbxMaxRow0 = rangeCombo(editor, QStringLiteral("cbxMaxRow0"), 6, 3);
    RzButton1 = button(editor, QStringLiteral("RzButton1"), QStringLiteral("历史"), 1);
    chkCol0 = new QCheckBox(QStringLiteral("空列个数"), editor);
    chkCol0->setObjectName(QStringLiteral("chkCol0"));
    cbxMinCol0 = rangeCombo(editor, QStringLiteral("cbxMinCol0"), 6, 1);
    cbxMaxCol0 = rangeCombo(editor, QStringLiteral("cbxMaxCol0"), 6, 3);
    RzButton2 = button(editor, QStringLiteral("RzButton2"), QStringLiteral("历史"), 2);
    ranges->addWidget(chkRow0, 1, 0);
    ranges->addWidget(cbxMinRow0, 1, 1);
    ranges->addWidget(new QLabel(QStringLiteral("～"), editor), 1, 2);
    ranges->addWidget(cbxMaxRow0, 1, 3);
    ranges->addWidget(RzButton1, 1, 4);
    ranges->addWidget(chkCol0, 2, 0);
    ranges->addWidget(cbxMinCol0, 2, 1);
    ranges->addWidget(new QLabel(QStringLiteral("～"), editor), 2, 2);
    ranges->addWidget(cbxMaxCol0, 2, 3);
    ranges->addWidget(RzButton2, 2, 4);
    ranges->setColumnStretch(5, 1);
    v->addLayout(ranges);

    chkBlue = new QCheckBox(QStringLiteral("以上过滤包含后区号码(&B)"), editor);
    chkBlue->setObjectName(QStringLiteral("chkBlue"));
    v->addWidget(chkBlue);
    pnlExtra = new QWidget(editor);
    pnlExtra->setObjectName(QStringLiteral("pnlExtra"));
    auto* extra = new QHBoxLayout(pnlExtra);
    extra->setContentsMargins(0, 0, 0, 0);
    pnlExtra->hide();
    v->addWidget(pnlExtra);
    v->addStretch();
    SetEditor(editor);

    connect(btnPreIssue, &QToolButton::clicked, this, [this] { btnPreIssueClick(0); });
    connect(btnNextIssue, &QToolButton::clicked, this, [this] { btnPreIssueClick(1); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(0); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(1); });
    connect(chkRow0, &QCheckBox::toggled, this, &TfrmFltRangeBase::chkRow0Click);
    connect(chkCol0, &QCheckBox::toggled, this, &TfrmFltRangeBase::chkRow0Click);
    connect(RzButton1, &QPushButton::clicked, this, [this] { btnHisFltTagClick(1); });
    connect(RzButton2, &QPushButton::clicked, this, [this] { btnHisFltTagClick(2); });
    // Both boxes start unticked without a signal, so their range combos are disabled by hand.
    chkRow0Click();
    resize(820, 520);
}

// isHidden tells only the box's own state, while isVisible would also be false as long as a parent
// is not on screen. A null widget counts as not shown.
bool TfrmFltRangeBase::Shown(const QWidget* w) { return w && !w->isHidden(); }

void TfrmFltRangeBase::showEvent(QShowEvent* event) {
    TfrmSupFltBase::showEvent(event);
    FormShow();
}

void TfrmFltRangeBase::FormShow() {
    // The order matters: PlaceBallLabels reads the layout made here, and the text looks are reset
    // before the draw's numbers are marked, or marks of an earlier draw would stay.
    BuildLayout();
    PlaceBallLabels();
    edtIssue->setText(TLotIssueOne::GetPrevIssue(CurIssue));
    ResetBallFonts();
    MarkDrawNumbers(TLotIssue::GetResultByOffset(edtIssue->text(), 0, true));
}

void TfrmFltRangeBase::PlaceBallLabels() {
    // All balls are hidden first, so numbers of an earlier, larger layout do not stay in the
    // picture.
    for (QLabel* b : FBalls) b->hide();
    // Rows beyond the seventh are not drawn, and since the boxes follow this count, the eighth row
    // box and the eighth column box stay hidden.
    const int rows = int(std::min<size_t>(FLayout.size(), 7));
    for (int i = 0; i < 8; ++i) {
        // the layout is square: row i brings its column along
        const bool on = i < rows;
        if (i < 7) {
            lblRow[size_t(i)]->setVisible(on);
            lblCol[size_t(i)]->setVisible(on);
        }
        RowBox(i + 1)->setVisible(on);
        ColBox(i + 1)->setVisible(on);
    }
    const int top = lblRow[0]->y(), left = lblCol[0]->x();
    // Six rows give 26+6*29+1 = 201 by 22+6*23+1 = 161; an empty layout keeps room for one cell.
    pnlCode->setFixedSize(left + std::max(rows, 1) * (kBallW - 1) + 1, top + std::max(rows, 1) * (kBallH - 1) + 1);
    for (int i = 0; i < rows; ++i) {
        const TByteArrayChip& row = FLayout[size_t(i)];
        for (int j = 0; j < int(std::min<size_t>(row.size(), 7)); ++j) {
            QLabel* b = Ball(row[size_t(j)]);
            if (!b) continue;
            b->move(left + j * (kBallW - 1), top + i * (kBallH - 1));
            b->show();
            // Cells overlap by one pixel, and raising each in turn fixes which of two neighbours
            // draws the shared border.
            b->raise();
        }
    }
    cbxRow1Click();
}

// Null for a colour, or a negative bold, leaves that property as it is. So cbxRow1Click can change
// the background alone, and ResetBallFonts and MarkDrawNumbers the text alone.
void TfrmFltRangeBase::SetBallLook(QLabel* ball, const QColor* back, const QColor* text, int bold) {
    QPalette p = ball->palette();
    if (back) p.setColor(QPalette::Window, *back);
    if (text) p.setColor(QPalette::WindowText, *text);
    ball->setPalette(p);
    if (bold >= 0) {
        QFont f = ball->font();
        f.setBold(bold > 0);
        ball->setFont(f);
    }
}

void TfrmFltRangeBase::ResetBallFonts() {
    const QColor grey = PlainTextColor();
    for (QLabel* b : FBalls) SetBallLook(b, nullptr, &grey, 0);
}

void TfrmFltRangeBase::MarkDrawNumbers(const QString& bet) {
    QString front, back;
    // A bet that does not split into front and back marks nothing.
    if (!TAChipFuncBase::SplitChipStr(bet, front, back)) return;
    const QColor red = FrontMarkColor(), blue = BackMarkColor();
    auto mark = [&](const QString& part, const QColor& colour) {
        for (const QString& field : part.split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = field.toInt(&ok);
            if (ok) {
                if (QLabel* b = Ball(n)) SetBallLook(b, nullptr, &colour, 1);
            }
        }
    };
    mark(front, red);
    // Runs second, so a number drawn in both zones ends in the back colour.
    mark(back, blue);
}

void TfrmFltRangeBase::btnPreIssueClick(int tag) {
    const QString issue = edtIssue->text().trimmed();
    const QString next = tag == 1 ? TLotIssueOne::GetNextIssue(issue) : TLotIssueOne::GetPrevIssue(issue);
    // With no further draw, the shown issue and its marks stay as they are.
    if (next.isEmpty()) {
        TShareFunc::ShowInfoBox(EndOfDrawsText(), this);
        return;
    }
    edtIssue->setText(next);
    ResetBallFonts();
    MarkDrawNumbers(TLotIssue::GetResultByOffset(next, 0, true));
}

void TfrmFltRangeBase::cbxRow1Click() {
    const QColor chosen = ChosenColor(), cream = CreamColor();
    // The limit of 8 keeps RowBox and ColBox inside their sixteen boxes however large the layout
    // is.
    for (int i = 0; i < int(FLayout.size()) && i < 8; ++i) {
        const TByteArrayChip& row = FLayout[size_t(i)];
        for (int j = 0; j < int(row.size()) && j < 8; ++j) {
            QLabel* b = Ball(row[size_t(j)]);
            if (!b) continue;
            // One ticked line is enough: with row 2 and column 3 ticked, all of both lines are
            // coloured, including the cell where they cross.
            const bool on = RowBox(i + 1)->isChecked() || ColBox(j + 1)->isChecked();
            SetBallLook(b, on ? &chosen : &cream, nullptr, -1);
        }
    }
}

void TfrmFltRangeBase::chkRow0Click() {
    cbxMinRow0->setEnabled(chkRow0->isChecked());
    cbxMaxRow0->setEnabled(chkRow0->isChecked());
    cbxMinCol0->setEnabled(chkCol0->isChecked());
    cbxMaxCol0->setEnabled(chkCol0->isChecked());
}

// Tag 0 ticks and any other tag unticks. Each change fires toggled, which colours the picture.
void TfrmFltRangeBase::btnSelectAllClick(int tag) {
    for (QCheckBox* b : FBoxes)
        if (Shown(b)) b->setChecked(tag == 0);
}

// Rows 1 and 3 with column 2 give R1R3C2, rows before columns; nothing chosen gives an empty text.
QString TfrmFltRangeBase::ChosenLines() const {
    QString out;
    for (int k = 1; k <= 8; ++k)
        if (Shown(RowBox(k)) && RowBox(k)->isChecked()) out += u'R' + QString::number(k);
    for (int k = 1; k <= 8; ++k)
        if (Shown(ColBox(k)) && ColBox(k)->isChecked()) out += u'C' + QString::number(k);
    return out;
}

// The message comes from here, so btnHisFltTagClick can simply return on an empty text.
QString TfrmFltRangeBase::GetAideText() {
    const QString items = ChosenLines();
    if (items.isEmpty()) TShareFunc::ShowInfoBox(NoLinesChosenText(), this);
    return items;
}

QString TfrmFltRangeBase::ControlsToLine() {
    bool okMin = false, okMax = false;
    const int min = cbxMin->currentText().toInt(&okMin), max = cbxMax->currentText().toInt(&okMax);
    // a line read back with a count that is no item leaves its box without a choice
    if (!okMin || !okMax) {
        TShareFunc::ShowWarningBox(NoCountRangeText(), this);
        (okMin ? cbxMax : cbxMin)->setFocus();
        return {};
    }
    if (!CheckRange(min, max, true)) return {};
    const QString items = ChosenLines();
    if (items.isEmpty()) {
        TShareFunc::ShowInfoBox(NoLinesChosenText(), this);
        return {};
    }
    return items + u':' + cbxMin->currentText() + u'~' + cbxMax->currentText();
}

void TfrmFltRangeBase::LineToControls(const QString& line) {
    const int colon = int(line.indexOf(u':'));
    // Without items before the colon the controls stay as they are.
    if (colon < 1) return;
    const QString items = line.left(colon);
    for (int k = 1; k <= 8; ++k) {
        QCheckBox* r = RowBox(k);
        QCheckBox* c = ColBox(k);
        // A plain search is enough because the line numbers have one digit, so R1 cannot match
        // inside a longer number. Boxes that are not shown are unticked whatever the line says.
        r->setChecked(Shown(r) && items.contains(u'R' + QString::number(k)));
        c->setChecked(Shown(c) && items.contains(u'C' + QString::number(k)));
    }
    const QString rest = line.mid(colon + 1, 100);
    const int tilde = int(rest.indexOf(u'~'));
    // The ticks are already set here; only the two counts keep their values when the tilde is
    // missing.
    if (tilde < 0) return;
    selectItem(cbxMin, rest.left(tilde));
    selectItem(cbxMax, rest.mid(tilde + 1, 10));
}

QString TfrmFltRangeBase::GetConditionText() {
    // The mask comes first and the R0 and C0 lines last, as SetConditionText expects. With the
    // back zone off, one line R1C2:0~4 and empty rows 1 to 3, the text is YYYYYnn, R1C2:0~4,
    // R0:1~3, each ended by a line break.
    QString text = chkBlue->isChecked() ? QStringLiteral("YYYYYYY\r\n") : QStringLiteral("YYYYYnn\r\n");
    for (const QString& line : FLines) text += line + QStringLiteral("\r\n");
    if (chkRow0->isChecked())
        text += QStringLiteral("R0:") + cbxMinRow0->currentText() + u'~' + cbxMaxRow0->currentText() + QStringLiteral("\r\n");
    if (chkCol0->isChecked())
        text += QStringLiteral("C0:") + cbxMinCol0->currentText() + u'~' + cbxMaxCol0->currentText() + QStringLiteral("\r\n");
    return text;
}

void TfrmFltRangeBase::SetConditionText(const QString& text, bool) {
    FLines = SplitTextLines(TSupFilter::UnpackCondText(text));
    // A text without lines only empties the list; the tick boxes and ranges keep their state.
    if (!FLines.isEmpty()) {
        // Holds for a text without a mask line, which is read as including the back zone.
        chkBlue->setChecked(true);
        const QString first = FLines.first();
        if (first.startsWith(QStringLiteral("YYYYY"))) {
            auto yes = [&](int i) { return i < first.size() && (first[i] == u'Y' || first[i] == u'y'); };
            // Both back places must be Y: YYYYYnn and a mask cut short after five letters give
            // false.
            chkBlue->setChecked(yes(6) && yes(5));
            FLines.removeFirst();
        }
        chkRow0->setChecked(false);
        chkCol0->setChecked(false);
        // the empty-row and empty-column lines stand last
        for (int pass = 0; pass < 2 && !FLines.isEmpty(); ++pass) {
            const QString last = FLines.last();
            // R0:1~3 has its colon at index 2 and 0 at index 1. A condition such as R1:0~4 fails
            // the second test and R1C2:0~4 the first, so the loop ends at the first ordinary line.
            // The colon test also makes sure that last[1] exists.
            if (last.indexOf(u':') != 2 || last[1] != u'0') break;
            const QString min = last.mid(3, 1), max = last.mid(5, 1);
            if (last.startsWith(u'R')) {
                chkRow0->setChecked(true);
                selectItem(cbxMinRow0, min);
                selectItem(cbxMaxRow0, max);
            } else {
                chkCol0->setChecked(true);
                selectItem(cbxMinCol0, min);
                selectItem(cbxMaxCol0, max);
            }
            // Taken out of FLines because GetConditionText writes these lines from the controls;
            // left in, they would appear twice.
            FLines.removeLast();
        }
    }
    RefreshCondList(-1);
}

void TfrmFltRangeBase::btnHisFltTagClick(int tag) {
    const QString mask = chkBlue->isChecked() ? QStringLiteral("YYYYYYY") : QStringLiteral("YYYYYnn");
    QString items;
    switch (tag) {
    case 1: items = QStringLiteral("R0"); break;
    case 2: items = QStringLiteral("C0"); break;
    case 3: items = QStringLiteral("热线码"); break;
    default: items = GetAideText(); break;
    }
    if (items.isEmpty()) return;
    // The question reads like R0|YYYYYnn; the mask tells whether back numbers count.
    const QString answer = TFltDialogHooks::ShowFltAssistant(windowTitle(), items + u'|' + mask, HelpContext);
    if (answer.isEmpty()) return;
    // The answer goes where the question came from: empty rows, empty columns, or the number count
    // for all other tags.
    if (tag == 1) applyRange(answer, cbxMinRow0, cbxMaxRow0);
    else if (tag == 2) applyRange(answer, cbxMinCol0, cbxMaxCol0);
    else applyRange(answer, cbxMin, cbxMax);
}

// Passes on the back-zone tick only; the layout itself is not handed over here.
void TfrmFltRangeBase::PrepareLayoutFilter(TLayoutFilter& filter) const { filter.BackZone = chkBlue->isChecked(); }

} // namespace dv
