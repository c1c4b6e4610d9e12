/*
 * Narrows a single-filter file down to one condition text. SelectCondition gathers the matching
 * keys into FltStrSets and opens the dialog only when two or more remain; ShowCandidates fills the
 * list, btnOKClick stores the chosen row in SelectedCond, and SelectCondition reads it after the
 * modal run. No file, no match and cancel all come back as an empty string.
 */
#include "TfrmSelectFltCond.h"

#include "TJorviListView.h"
#include "unt_ExtIniFile.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

// Emptied at the start of each SelectCondition call, before the file name is tested, so no entries
// of an earlier file survive an early return.
TArrFltStrSet FltStrSets;

TfrmSelectFltCond::TfrmSelectFltCond(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmSelectFltCond"));
    setWindowTitle(QStringLiteral("选择过滤条件"));
    lblTitle = new QLabel(QStringLiteral("过滤条件列表"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setBold(true);
    lblTitle->setFont(f);
    lblNote = new QLabel(QStringLiteral("该过滤条件文件中包括下列多个过滤条件，请选择其中一个过滤条件后按[确定]按钮将其导入到"
                                        "过滤条件设置窗口中。"),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lvwFltCond = new TJorviListView(this);
    lvwFltCond->setObjectName(QStringLiteral("lvwFltCond"));
    lvwFltCond->setColumnCount(2);
    lvwFltCond->setHeaderLabels({QStringLiteral("过滤名称"), QStringLiteral("过滤条件")});
    lvwFltCond->setRootIsDecorated(false);
    lvwFltCond->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwFltCond->header()->resizeSection(0, 140);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelectFltCond::btnOKClick);
    // A double click takes the same path as the button, so SelectedCond is filled before the
    // dialog closes.
    connect(lvwFltCond, &QTreeWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblTitle);
    lay->addWidget(lblNote);
    lay->addWidget(lvwFltCond, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    lay->addLayout(row);
    resize(520, 340);
}

void TfrmSelectFltCond::ShowCandidates(const TArrFltStrSet& candidates) {
    lvwFltCond->clear();
    for (const auto& c : candidates) {
        auto* item = new QTreeWidgetItem(lvwFltCond, {c.Key, c.Cond});
        item->setToolTip(1, c.Cond);
    }
    // With a row preselected OK works at once without a click; an empty list has no row 0 to
    // select.
    if (lvwFltCond->topLevelItemCount() > 0) {
        lvwFltCond->setCurrentItem(lvwFltCond->topLevelItem(0));
        lvwFltCond->topLevelItem(0)->setSelected(true);
    }
    lvwFltCond->setFocus();
}

void TfrmSelectFltCond::btnOKClick() {
    const auto sel = lvwFltCond->selectedItems();
    if (sel.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("请选择一个过滤条件！"), this);
        return;
    }
    // Column 1 is the condition and column 0 the key, as ShowCandidates adds them. Store it before
    // accept() ends the modal run.
    SelectedCond = sel.first()->text(1);
    accept();
}

QString TfrmSelectFltCond::SelectCondition(const QString& fileName, const QString& typeName) {
    FltStrSets.clear();
    if (fileName.isEmpty()) return {};
    const QString section = QStringLiteral("过滤");
    auto ini = TExtIniFile::ForPath(fileName);
    QStringList keys;
    ini->ReadSection(section, keys);
    for (const QString& key : keys) {
        // Case-sensitive substring match: type AB takes the keys AB, AB1 and xAB but not ab. An
        // empty type name takes every key.
        if (!key.contains(typeName)) continue;
        // The lookup uses the key exactly as ReadSection gave it; only the stored copy is trimmed.
        FltStrSets.append({key.trimmed(), ini->ReadString(section, key, QString()).trimmed()});
    }
    if (FltStrSets.isEmpty()) return {};
    if (FltStrSets.size() == 1) return FltStrSets.first().Cond;
    TfrmSelectFltCond dlg;
    dlg.ShowCandidates(FltStrSets);
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted) return {};
    return dlg.SelectedCond;
}

} // namespace dv
