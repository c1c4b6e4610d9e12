/*
 * Adds a row with an editable media name and an automatic-add check box to the bet editor it
 * derives from; the rest of the editing comes from the base.
 */
#include "TfrmMtChipEdit.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace dv {

TfrmMtChipEdit::TfrmMtChipEdit(QWidget* parent) : TfrmChipEdit(parent) {
    setObjectName(QStringLiteral("frmMtChipEdit"));
    setWindowTitle(QStringLiteral("媒体投注编辑"));
    HelpContext = help::MediaChipEdit;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("媒体名称："), this));
    cbxMTName = new QComboBox(this);
    cbxMTName->setObjectName(QStringLiteral("cbxMTName"));
    cbxMTName->addItems({QStringLiteral("彩民周刊"), QStringLiteral("足彩310"), QStringLiteral("足彩金手指"),
                         QStringLiteral("北京晚报"), QStringLiteral("球报球经"), QStringLiteral("体坛导报"),
                         QStringLiteral("中国体彩网"), QStringLiteral("体育时报"), QStringLiteral("羊城体育")});
    // The listed names are only suggestions; another can be typed.
    cbxMTName->setEditable(true);
    row->addWidget(cbxMTName, 1);
    chkAutoAdd = new QCheckBox(QStringLiteral("自动添加注数"), this);
    chkAutoAdd->setObjectName(QStringLiteral("chkAutoAdd"));
    chkAutoAdd->setChecked(true);
    row->addWidget(chkAutoAdd);
    // Index 0 puts the row ahead of whatever the base has in that layout, which then owns it.
    ExtraLayout()->insertLayout(0, row);
}

} // namespace dv
