/*
 * Asks for one line of numbers and keeps it to digits, plus signs and single typed blanks while
 * the user types. Each key press in the edit first passes eventFilter, which lets it through,
 * turns it into a blank, swallows it or confirms the dialog. Callers set prompt, value and Enter
 * rule first, then call Execute, then read GetValue. Cancelled carries the outcome from the
 * buttons and keys back to Execute.
 */
#include "TfrmInput.h"

#include "unt_ModalSeam.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// Becomes null by itself when the dialog is destroyed, so Instance then makes a new one instead of
// returning a dangling pointer.
QPointer<TfrmInput> g_instance;
} // namespace

QString TfrmInput::DefaultPrompt() {
    return QStringLiteral("请按数字格式输入投注复式，每个号码间无间隔或用逗号、空格或减号隔开，例如：\r\n"
                          "● 01 03 06 11 15 16 18 22 30\r\n"
                          "● 010306111516182230\r\n"
                          "● 01,03,06,11,15,16,18,22,30\r\n\r\n"
                          "提示：按回车键将生成一个空格。");
}

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("输入"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    edtVal = new QLineEdit(this);
    edtVal->setObjectName(QStringLiteral("edtVal"));
    // Without this the key rules in eventFilter would never see the edit's keys, as they go to the
    // edit and not to the dialog.
    edtVal->installEventFilter(this);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter belongs to the edit's own rule, not to a default button.
    btnOK->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmInput::Confirm);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        reject();
    });

    // Each action is added to the dialog so its shortcut works wherever the focus is inside it,
    // and to the edit because the edit's context menu is built from its own actions.
    auto action = [this](const char* name, const QString& text, QKeySequence::StandardKey key, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, edtVal, slot);
        addAction(a);
        edtVal->addAction(a);
        return a;
    };
    actEditPaste = action("actEditPaste", QStringLiteral("粘贴"), QKeySequence::Paste, &QLineEdit::paste);
    actEditCut = action("actEditCut", QStringLiteral("剪切"), QKeySequence::Cut, &QLineEdit::cut);
    actEditCopy = action("actEditCopy", QStringLiteral("复制"), QKeySequence::Copy, &QLineEdit::copy);
    actEditUndo = action("actEditUndo", QStringLiteral("撤销"), QKeySequence::Undo, &QLineEdit::undo);
    actEditSelectAll = action("actEditSelectAll", QStringLiteral("全选"), QKeySequence::SelectAll, &QLineEdit::selectAll);
    edtVal->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblInfo);
    lay->addWidget(edtVal);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnClose);
    lay->addLayout(row);
    SetPrompt(DefaultPrompt());
    resize(460, 200);
}

TfrmInput* TfrmInput::Instance() {
    if (!g_instance) g_instance = new TfrmInput();
    return g_instance;
}

// Only the pointer changes hands: the dialog set before is not deleted here.
void TfrmInput::SetInstance(TfrmInput* dialog) { g_instance = dialog; }

void TfrmInput::SetPrompt(const QString& text) { lblInfo->setText(text); }

// Trimming also removes the blank that the first Enter left at the end.
QString TfrmInput::GetValue() const { return edtVal->text().trimmed(); }

// The text is left selected, so the first character typed replaces it.
void TfrmInput::SetValue(const QString& text) {
    edtVal->setText(text.trimmed());
    edtVal->selectAll();
}

// The outcome is read from Cancelled, not from the dialog's result code. showEvent sets it to true
// and only Confirm clears it, so Escape or closing the window counts as cancelled.
bool TfrmInput::Execute() {
    TModalSeam::Exec(this);
    return !Cancelled;
}

void TfrmInput::showEvent(QShowEvent* e) {
    Cancelled = true;
    edtVal->setFocus();
    // Tabs of copied table cells would not pass the key filter; they paste as blanks.
    if (QClipboard* cb = QGuiApplication::clipboard()) {
        const QString t = cb->text();
        if (t.contains(u'\t')) cb->setText(QString(t).replace(u'\t', u' '));
    }
    QDialog::showEvent(e);
}

// Accepting and rejecting both end here, so SetEnterAddsBlank(false) holds for one run only and
// must be set again before the next Execute.
void TfrmInput::done(int r) {
    EnterAddsBlank = true;
    QDialog::done(r);
}

void TfrmInput::Confirm() {
    Cancelled = false;
    accept();
}

// Returning true swallows the key, returning false hands it on to the edit.
bool TfrmInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtVal || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    auto typeBlank = [this] { edtVal->insert(QStringLiteral(" ")); };
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // "01" and Enter gives "01 "; a second Enter confirms and GetValue returns "01". The end
        // of the text decides, not the cursor position. An empty text also takes two presses and
        // then yields an empty value.
        if (!EnterAddsBlank || edtVal->text().endsWith(u' ')) Confirm();
        else typeBlank();
        return true;
    }
    // Editing and shortcut keys pass; only typed characters are filtered.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return false;
    const QChar c = t.at(0);
    // Typing "01,03" or "01-03" therefore gives "01 03". The blank goes in through insert, so it
    // replaces a selection as a typed character would.
    if (c == u' ' || c == u',' || c == u'-' || c == u'_') {
        typeBlank();
        return true;
    }
    if (c == u'+' || (c >= u'0' && c <= u'9')) return false;
    // Escape, for one, carries a control character as its text and has to get through to close the
    // dialog.
    if (!c.isPrint()) return false; // cursor and editing keys
    // What is left, such as letters, is swallowed.
    return true;
}

} // namespace dv
