#include "unt_DataActions.h"

#include "TfrmLotteryData.h"
#include "TfrmMainBase.h"
#include "TfrmMtChipEdit.h"
#include "unt_ModalSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace dv {
namespace {

bool EditMediaBet(TMediaBetEdit& edit, QWidget* parent) {
    TfrmMtChipEdit dlg(parent);
    if (!edit.MediaName.isEmpty()) dlg.cbxMTName->setCurrentText(edit.MediaName);
    dlg.cbxMTName->setEnabled(edit.NameEditable);
    // An edited row keeps its name, so the count cannot be added to it again.
    dlg.chkAutoAdd->setVisible(edit.NameEditable);
    if (!edit.ChipText.isEmpty()) dlg.SetChipText(edit.ChipText);
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.Cancelled) return false;
    if (edit.NameEditable) edit.MediaName = dlg.cbxMTName->currentText();
    edit.ChipText = dlg.GetChipText();
    edit.AutoCount = dlg.chkAutoAdd->isChecked();
    return true;
}

// The window on the page that the entry's tag names; the bet side's issue list follows the
// draws afterwards, so a draw typed or imported here is the current one at once.
void OpenDataWindow(TfrmMainBase* main, const QString& entry) {
    QAction* a = main->Action(entry);
    TfrmLotteryData form(main);
    form.ShowPage(a ? a->data().toInt() : 0);
    TModalSeam::Exec(&form);
    if (form.DataChanged() && main->HasActionHandler(QStringLiteral("mnuDataRefreshIssue")))
        main->RunAction(QStringLiteral("mnuDataRefreshIssue"));
}

} // namespace

void InstallDataActions(TfrmMainBase* main) {
    TfrmLotteryData::SetMediaEditor(EditMediaBet);
    TfrmLotteryData::InstallServices();
    for (const char* entry : {"actDataBouns", "mnuMediaData"})
        main->SetActionHandler(QString::fromLatin1(entry), [main, e = QString::fromLatin1(entry)] { OpenDataWindow(main, e); });
}

} // namespace dv
