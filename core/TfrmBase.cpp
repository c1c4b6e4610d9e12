/*
 * Gives the dialogs derived from TfrmBase an F1 key and a shared way to build their button row.
 * The F1 handler and AddOkCancelHelp are tied together by the object name "btnHelp".
 */
#include "TfrmBase.h"

#include "unt_SmartChip.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace dv {
TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent) {
    // F1 does what the window's help button does; a window without one opens its own context.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        // The search runs at each key press, so a button that a subclass creates after this
        // constructor is found as well.
        if (auto* b = findChild<QAbstractButton*>(QStringLiteral("btnHelp")); b && b->isVisible() && b->isEnabled()) {
            b->click();
            return;
        }
        // A window without the HelpContext property asks for context 0, as an invalid variant
        // converts to 0.
        TLotControl::ShowHelp(property("HelpContext").toInt());
    });
}

// The three pointers are outputs, and their old values are overwritten. The buttons belong to the
// dialog.
void TfrmBase::AddOkCancelHelp(QBoxLayout* lay, QPushButton*& ok, QPushButton*& cancel, QPushButton*& help) {
    auto* row = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    help = new QPushButton(QStringLiteral("帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    lay->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
TfraBase::TfraBase(QWidget* parent) : QFrame(parent) {}
} // namespace dv
