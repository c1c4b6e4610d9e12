/*
 * Draws a front and a back zone of numbered balls and keeps the selection in the balls themselves:
 * a ball's colour is the state, and no separate list of chosen numbers exists. Clicks, the
 * two-digit entry field and the buttons of each zone recolour balls and then call DoChange, which
 * has the info text worked out afresh. The text setters recolour without calling DoChange, so
 * their callers report the change once they are done. Zones are addressed by tag, 1 for front and
 * 2 for back, and the tag gives the colour, the size and the place in m_Balls.
 */
#include "TfraLotFsChip.h"

#include "TfrmInput.h"
#include "TfrmSmartRedChip.h"
#include "unt_AChipFunc.h"
#include "unt_Chip.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

// ---- TBallLabel -------------------------------------------------------------------------------

TBallLabel::TBallLabel(const QString& caption, int zoneTag, QWidget* parent)
    : QLabel(caption, parent), m_Color(TfraLotFsChip::UnselectedColor()), m_Tag(zoneTag) {
    setAlignment(Qt::AlignCenter);
    setFixedSize(26, 26);
    UpdateStyle();
}

// Setting the colour a ball already has returns early, which spares a style sheet rebuild when a
// whole zone is rewritten.
void TBallLabel::SetColor(const QColor& c) {
    if (c == m_Color) return;
    m_Color = c;
    UpdateStyle();
}

void TBallLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) emit pressed(this);
    QLabel::mousePressEvent(e);
}

// The style sheet names a fixed text colour, so Qt does not grey the caption by itself; it has to
// be rebuilt when the enabled state flips.
void TBallLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) UpdateStyle();
    QLabel::changeEvent(e);
}

void TBallLabel::UpdateStyle() {
    const QString fg = isEnabled() ? QStringLiteral("#000000") : QStringLiteral("#a0a0a0");
    // The radius of 13 is half of the fixed 26 pixel side, which makes the label round. Change
    // both together.
    setStyleSheet(QStringLiteral("QLabel{background-color:%1;color:%2;border:1px solid #8a8a8a;"
                                 "border-radius:13px;font-weight:bold;}")
                      .arg(m_Color.name(), fg));
}

// ---- TfraLotFsChip ----------------------------------------------------------------------------

QColor TfraLotFsChip::UnselectedColor() { return QApplication::palette().color(QPalette::Button); }

// Digits gather in run, and each non-digit closes it. No range check is made here: numbers outside
// a zone are dropped later, when SetZoneText looks for a matching ball.
QList<int> TfraLotFsChip::ReadNumbers(const QString& text) {
    QList<int> out;
    QString run;
    auto flush = [&] {
        // A run of odd length leaves its last digit as a number of its own: "123" gives 12 and 3.
        for (qsizetype i = 0; i < run.size(); i += 2) out << run.mid(i, 2).toInt();
        run.clear();
    };
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') run += c;
        else flush();
    }
    // Text that ends in a digit has no separator after it, so the last run is closed here.
    flush();
    return out;
}

// Stricter than ReadNumbers, which never refuses a text. It returns the message for the first
// problem found, front zone before back; empty text passes.
QString TfraLotFsChip::CheckInputText(const QString& text) {
    const QString head = QStringLiteral("对不起，输入的投注号码有误：\r\n\r\n");
    const QString tail = QStringLiteral("\r\n\r\n请按数字格式重新输入，前区号码01-35，后区号码01-12，前后区之间用“+”隔开。");
    if (text.count(u'+') > 1) return head + QStringLiteral("“+”只能出现一次，它把前区号码和后区号码分开。") + tail;
    const qsizetype plus = text.indexOf(u'+');
    // Without a "+" the whole text belongs to the front zone and the back zone is empty.
    const QString zones[2] = {plus < 0 ? text : text.left(plus), plus < 0 ? QString() : text.mid(plus + 1)};
    for (int z = 0; z < 2; ++z) {
        QString spaced = zones[z];
        // These four separators count as blanks. Another non-digit stays inside its field and is
        // reported below.
        for (QChar sep : {u',', u'-', u'_', u'\t'}) spaced.replace(sep, u' ');
        for (const QString& field : spaced.split(u' ', Qt::SkipEmptyParts)) {
            for (QChar c : field)
                if (c < u'0' || c > u'9')
                    return head + QStringLiteral("“%1”不是号码。").arg(field) + tail;
            if (field.size() % 2 != 0) return head + QStringLiteral("“%1”不是两位数的号码。").arg(field) + tail;
            // The field length is even here, so each step takes a full pair: "0136" in the front
            // zone passes 01 and is refused at 36.
            for (qsizetype k = 0; k < field.size(); k += 2) {
                const int n = field.mid(k, 2).toInt();
                if (z == 0 && (n < 1 || n > 35))
                    return head + QStringLiteral("前区号码“%1”不在01-35之间。").arg(field.mid(k, 2)) + tail;
                if (z == 1 && (n < 1 || n > 12))
                    return head + QStringLiteral("后区号码“%1”不在01-12之间。").arg(field.mid(k, 2)) + tail;
            }
        }
    }
    return {};
}

// Both zones must be built before InitFrame, because that looks the balls up by name among the
// children.
TfraLotFsChip::TfraLotFsChip(QWidget* parent) : TfraChipBase(parent) {
    setObjectName(QStringLiteral("fraLotFsChip"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    pnlBaseCode = BuildZone(1);
    pnlSpecCode = BuildZone(2);
    lay->addWidget(pnlBaseCode);
    lay->addWidget(pnlSpecCode);
    lay->addStretch(1);
    InitFrame(QString());
}

// Builds the group box of one zone: the balls, then a row with the entry field and six buttons.
// Object names carry the ball number or the zone tag, such as "lblSpecBall3" or "btnClear2";
// InitFrame depends on the ball names.
QGroupBox* TfraLotFsChip::BuildZone(int tag) {
    const bool front = tag == 1;
    auto* box = new QGroupBox(front ? QStringLiteral("[选择前区]") : QStringLiteral("[选择后区]"), this);
    box->setObjectName(front ? QStringLiteral("pnlBaseCode") : QStringLiteral("pnlSpecCode"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    const int count = front ? 35 : 12;
    for (int n = 1; n <= count; ++n) {
        auto* ball = new TBallLabel(QString::asprintf("%02d", n), tag, box);
        ball->setObjectName((front ? QStringLiteral("lblBall") : QStringLiteral("lblSpecBall")) + QString::number(n));
        connect(ball, &TBallLabel::pressed, this, &TfraLotFsChip::lblChipMouseDown);
        // Twelve balls a row: 12 lands in row 0, column 11, and 13 in row 1, column 0. The back
        // zone fills exactly one row.
        grid->addWidget(ball, (n - 1) / 12, (n - 1) % 12);
    }
    v->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    const QString suffix = QString::number(tag);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("edtBallInput") + suffix);
    // edtBallInputChange compares with this length to tell a finished number from a half-typed
    // one.
    edit->setMaxLength(2);
    edit->setFixedWidth(32);
    edit->setToolTip(QStringLiteral("快速录入：输入两位号码"));
    // The control arrays are indexed by the tag itself, so entry 0 stays null.
    edtBallInput[size_t(tag)] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, tag] { edtBallInputChange(tag); });
    row->addWidget(edit);
    auto button = [&](const char* name, const QString& caption, void (TfraLotFsChip::*slot)(int)) {
        auto* b = new QPushButton(caption, box);
        b->setObjectName(QString::fromLatin1(name) + suffix);
        b->setFixedHeight(24);
        b->setMinimumWidth(30);
        // Push buttons inside a dialog are auto-default, so without this Enter could trigger one
        // of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, tag, slot] { (this->*slot)(tag); });
        row->addWidget(b);
        return b;
    };
    btnInputCode[size_t(tag)] = button("btnInputCode", QStringLiteral("录入"), &TfraLotFsChip::InputCodes);
    btnRandomBall[size_t(tag)] = button("btnRandomBall", QStringLiteral("机"), &TfraLotFsChip::RandomZone);
    btnClear[size_t(tag)] = button("btnClear", QStringLiteral("清"), &TfraLotFsChip::ClearZone);
    btnSmart[size_t(tag)] = button("btnSmart", QStringLiteral("智能"), &TfraLotFsChip::SmartZone);
    btnSelectAll[size_t(tag)] = button("btnSelectAll", QStringLiteral("全"), &TfraLotFsChip::SelectZone);
    btnInvert[size_t(tag)] = button("btnInvert", QStringLiteral("反"), &TfraLotFsChip::InvertZone);
    row->addStretch(1);
    v->addLayout(row);
    return box;
}

// The base call clears the info label and the callback, so a caller sets those after this call,
// not before.
void TfraLotFsChip::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    for (int n = 1; n <= 35; ++n) m_Balls[size_t(n)] = findChild<TBallLabel*>(QStringLiteral("lblBall%1").arg(n));
    for (int n = 1; n <= 12; ++n)
        m_Balls[size_t(35 + n)] = findChild<TBallLabel*>(QStringLiteral("lblSpecBall%1").arg(n));
    // 47 is 35 + 12, so the grid starts without an effective limit. A limit set by SetMaxSelect is
    // lost here and has to be set again.
    m_MaxSelect = 47;
}

TBallLabel* TfraLotFsChip::Ball(int tag, int n) const {
    if (n < 1 || n > ZoneSize(tag)) return nullptr;
    // Ball 3 of the back zone is entry 36 + 3 - 1 = 38. The range test above turns typed numbers
    // such as 00 or 40 into nullptr.
    return m_Balls[size_t(ZoneFirst(tag) + n - 1)];
}

bool TfraLotFsChip::IsSelected(const TBallLabel* ball) const {
    // isHidden is used rather than !isVisible, since the balls of a window not yet shown are not
    // visible but still count. A disabled ball keeps its colour, so its selection returns when it
    // is enabled again.
    return ball && ball->isEnabled() && !ball->isHidden() && ball->Color() == ZoneColor(ball->ZoneTag());
}

bool TfraLotFsChip::PanelActive(const QGroupBox* panel) const {
    // isEnabledTo(this) looks at the panel up to the frame and ignores whether the frame itself or
    // its window is disabled.
    return !panel->isHidden() && panel->isEnabledTo(this);
}

// Walks the balls in number order, so the text is sorted whatever the order of the clicks: 7, then
// 3, gives "03 07".
QString TfraLotFsChip::ZoneText(int tag) const {
    QStringList parts;
    for (int n = 1; n <= ZoneSize(tag); ++n) {
        const TBallLabel* b = Ball(tag, n);
        if (IsSelected(b)) parts << b->text();
    }
    return parts.join(u' ');
}

QString TfraLotFsChip::GetFrontText() const { return ZoneText(1); }
QString TfraLotFsChip::GetBackText() const { return ZoneText(2); }

// Replaces the zone's selection: a ball whose number is missing from text is switched off, so
// empty text clears the zone. Numbers outside the zone, or whose ball is disabled or hidden, are
// dropped without a message.
bool TfraLotFsChip::SetZoneText(int tag, const QString& text) {
    const QList<int> nums = ReadNumbers(text);
    for (int n = 1; n <= ZoneSize(tag); ++n) {
        TBallLabel* b = Ball(tag, n);
        const bool on = nums.contains(n) && b->isEnabled() && !b->isHidden();
        b->SetColor(on ? ZoneColor(tag) : UnselectedColor());
    }
    return true;
}

bool TfraLotFsChip::SetFrontText(const QString& text) { return SetZoneText(1, text); }
bool TfraLotFsChip::SetBackText(const QString& text) { return SetZoneText(2, text); }

void TfraLotFsChip::SetZoneEnabled(int tag, const QString& text, bool onlyListed) {
    const QList<int> nums = ReadNumbers(text);
    // With onlyListed, the listed balls are enabled and the rest disabled; without it, the
    // reverse. For "01 02" and false, 01 and 02 are disabled and the others enabled. Colours are
    // untouched.
    for (int n = 1; n <= ZoneSize(tag); ++n) Ball(tag, n)->setEnabled(nums.contains(n) == onlyListed);
}

void TfraLotFsChip::SetFrontEnabled(const QString& text, bool onlyListed) { SetZoneEnabled(1, text, onlyListed); }
void TfraLotFsChip::SetBackEnabled(const QString& text, bool onlyListed) { SetZoneEnabled(2, text, onlyListed); }

TfraLotFsChip& TfraLotFsChip::SetMaxSelect(int n) {
    m_MaxSelect = n;
    return *this;
}

// A text that cannot be split leaves both zones as they were. DoChange is not run here; the caller
// does that.
bool TfraLotFsChip::SetChipText(const QString& text) {
    QString front, back;
    if (!TAChipFuncBase::SplitChipStr(text, front, back)) return false;
    SetFrontText(front);
    SetBackText(back);
    return true;
}

QString TfraLotFsChip::GetChipText() const {
    // A hidden or disabled panel contributes an empty part, though its balls keep their colours.
    const QString front = PanelActive(pnlBaseCode) ? GetFrontText() : QString();
    const QString back = PanelActive(pnlSpecCode) ? GetBackText() : QString();
    return TAChipFuncBase::JoinChipStr(front, back);
}

QString TfraLotFsChip::GetInfoText() const {
    try {
        // A selection whose text GetStrChipInfo cannot convert gives an empty info text instead of
        // an exception leaving DoChange.
        return TAChipFunc::GetStrChipInfo(GetChipText());
    } catch (const EConvertError&) {
        return QString();
    }
}

void TfraLotFsChip::SetEnabledCodes(const QString& text, bool onlyListed) {
    QString front, back;
    TAChipFuncBase::SplitChipStr(text, front, back);
    SetFrontEnabled(front, onlyListed);
    SetBackEnabled(back, onlyListed);
}

// Counts both zones together, since m_MaxSelect is one limit for the whole grid.
int TfraLotFsChip::SelectedCount() const {
    int count = 0;
    if (PanelActive(pnlBaseCode))
        for (int n = 1; n <= 35; ++n) count += IsSelected(Ball(1, n));
    if (PanelActive(pnlSpecCode))
        for (int n = 1; n <= 12; ++n) count += IsSelected(Ball(2, n));
    return count;
}

void TfraLotFsChip::lblChipMouseDown(TBallLabel* ball) {
    if (!ball || !ball->isEnabled()) return;
    if (IsSelected(ball)) {
        ball->SetColor(UnselectedColor());
    } else {
        // The limit is tested only when a ball is being added, so a full grid can still be
        // reduced. With a limit of 5 and five balls chosen, the sixth click warns and leaves
        // before DoChange.
        if (SelectedCount() >= m_MaxSelect) {
            TShareFunc::ShowWarningBox(QStringLiteral("对不起，您最多只能选择 %1 个号码！").arg(m_MaxSelect), this);
            return;
        }
        ball->SetColor(ZoneColor(ball->ZoneTag()));
    }
    DoChange();
}

// Runs on each edit of the entry field. "0" waits, "07" selects ball 7 and empties the field for
// the next number, and text that is no number is wiped at once.
void TfraLotFsChip::edtBallInputChange(int tag) {
    QLineEdit* edit = edtBallInput[size_t(tag)];
    const QString t = edit->text();
    if (t.isEmpty()) return;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && t.size() < edit->maxLength()) return; // wait for the second digit
    if (ok) {
        TBallLabel* b = Ball(tag, n);
        // Typing a number selects its ball as a click on an unselected ball would.
        if (b && !IsSelected(b)) lblChipMouseDown(b);
    }
    // Keeps clear() from sending textChanged and entering this method again.
    QSignalBlocker block(edit);
    edit->clear();
    edit->setFocus();
}

void TfraLotFsChip::InputCodes(int tag) {
    TfrmInput* dlg = TfrmInput::Instance();
    const bool front = tag == 1;
    dlg->setWindowTitle(front ? QStringLiteral("输入红球号码") : QStringLiteral("输入蓝球号码"));
    // The input window is shared with RandomZone, which sets a prompt of its own, so the prompt is
    // put back on each use.
    dlg->SetPrompt(TfrmInput::DefaultPrompt());
    dlg->SetValue(ZoneText(tag));
    dlg->Cancelled = true;
    const bool ok = dlg->Execute();
    dlg->hide();
    if (!ok) return;
    const QString text = dlg->GetValue();
    // The back zone's button changes the back zone alone. From the front zone's button, a text
    // with "+" replaces both zones, and one without it leaves the back zone as it was.
    if (!front) SetBackText(text);
    else if (text.contains(u'+')) SetChipText(text);
    else SetFrontText(text);
    DoChange();
}

void TfraLotFsChip::RandomZone(int tag) {
    const bool front = tag == 1;
    TfrmInput* dlg = TfrmInput::Instance();
    dlg->setWindowTitle(QStringLiteral("输入选号个数"));
    dlg->SetPrompt(QStringLiteral("请输入要随机选取的号码个数：\r\n\r\n号码个数必须为一个整数，\r\n并且不能大于最大号码！"));
    dlg->SetValue(front ? QStringLiteral("16") : QStringLiteral("8"));
    dlg->SetEnterAddsBlank(false);
    dlg->Cancelled = true;
    const bool ok = dlg->Execute();
    dlg->hide();
    // Restored before the cancel test, so that the shared window goes back to its usual Enter
    // handling on each path out.
    dlg->SetEnterAddsBlank(true);
    if (!ok) return;
    bool isInt = false;
    int count = dlg->GetValue().trimmed().toInt(&isInt);
    if (!isInt) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，请输入一个整数！"), this);
        return;
    }
    const int range = ZoneSize(tag);
    // More than the zone holds is cut to its size: 50 for the back zone becomes 12 and the request
    // reads "12,12", range first and count second.
    count = std::min(count, range);
    QString picked;
    TChip().RandomCodes(QStringLiteral("%1,%2").arg(range).arg(count), picked);
    SetZoneText(tag, picked);
    DoChange();
}

// Picks 16 front and 8 back numbers, the counts RandomZone offers as its defaults. Both zones are
// set before the one DoChange.
void TfraLotFsChip::RandomPick() {
    TChip chip;
    QString front, back;
    chip.RandomCodes(QStringLiteral("35,16"), front);
    chip.RandomCodes(QStringLiteral("12,8"), back);
    SetFrontText(front);
    SetBackText(back);
    DoChange();
}

// Disabled and hidden balls are cleared too; otherwise their kept colour would bring the selection
// back once they are enabled.
void TfraLotFsChip::ClearZone(int tag) {
    for (int n = 1; n <= ZoneSize(tag); ++n) Ball(tag, n)->SetColor(UnselectedColor());
    DoChange();
}

void TfraLotFsChip::SelectZone(int tag) {
    for (int n = 1; n <= ZoneSize(tag); ++n) {
        TBallLabel* b = Ball(tag, n);
        if (b->isEnabled() && !b->isHidden()) b->SetColor(ZoneColor(tag));
    }
    DoChange();
}

void TfraLotFsChip::InvertZone(int tag) {
    for (int n = 1; n <= ZoneSize(tag); ++n) {
        TBallLabel* b = Ball(tag, n);
        b->SetColor(IsSelected(b) ? UnselectedColor() : ZoneColor(tag));
    }
    DoChange();
}

// Each zone call reports by itself, so the callback runs twice, the first time with the back zone
// still in its old state. ClearAll works the same way.
void TfraLotFsChip::SelectAll() {
    SelectZone(1);
    SelectZone(2);
}

void TfraLotFsChip::ClearAll() {
    ClearZone(1);
    ClearZone(2);
}

void TfraLotFsChip::SmartZone(int tag) {
    // The pointer is of the blue dialog's type and holds the red one as well, so the red class
    // must stay derived from it. Leaving the method deletes the dialog, whether accepted or not.
    std::unique_ptr<TfrmSmartBlueChip> dlg;
    if (tag == 1) dlg = std::make_unique<TfrmSmartRedChip>(this);
    else dlg = std::make_unique<TfrmSmartBlueChip>(this);
    if (TModalSeam::Exec(dlg.get()) != QDialog::Accepted) return;
    SetZoneText(tag, dlg->Pick());
    DoChange();
}

} // namespace dv
