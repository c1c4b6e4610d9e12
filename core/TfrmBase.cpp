#include "TfrmBase.h"

#include <QBoxLayout>
#include <QPushButton>

namespace dv {
TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent) {}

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
