/*
 * Registers callbacks that build or run main window pieces on demand, so the filter dialogs need
 * not know these classes themselves. Only the filter run depends on the window passed in; it also
 * uses the current context's filter factory, which it clears and refills before calling RunFilter
 * on the filter side.
 */
#include "unt_FltDialogInstall.h"

#include "TfraFltSide.h"
#include "TfraLotFsChip.h"
#include "TfrmMainBase.h"
#include "TfrmMtChipEdit.h"
#include "unt_FilterFactory.h"
#include "unt_FltDialogHooks.h"
#include "unt_IniEditor.h"
#include "unt_MainContext.h"
#include "unt_MediaTemplates.h"
#include "unt_ModalSeam.h"
#include "unt_ProgressSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

namespace dv {
namespace {

bool EditMediaBet(TMediaBetEdit& edit, QWidget* parent) {
    TfrmMtChipEdit dlg(parent);
    if (!edit.MediaName.isEmpty()) dlg.cbxMTName->setCurrentText(edit.MediaName);
    dlg.cbxMTName->setEnabled(edit.NameEditable);
    // An edited row keeps its name, so the count cannot be added to it again.
    dlg.chkAutoAdd->setVisible(edit.NameEditable);
    if (!edit.ChipText.isEmpty()) dlg.SetChipText(edit.ChipText);
    // The writes to edit all come after this check, so a cancelled dialog leaves the caller's data
    // as it was.
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.Cancelled) return false;
    if (edit.NameEditable) edit.MediaName = dlg.cbxMTName->currentText();
    edit.ChipText = dlg.GetChipText();
    edit.AutoCount = dlg.chkAutoAdd->isChecked();
    return true;
}

} // namespace

void InstallFltDialogHooks(TfrmMainBase* main) {
    TFltDialogHooks::SetChipFrameMaker([](QWidget* parent) -> TfraChipBase* { return new TfraLotFsChip(parent); });
    TFltDialogHooks::SetTemplatePicker([](int kind, const QString& file) {
        TIniEditor& editor =
            kind == TMediaTemplates::MediaCompare ? TIniEditor::MediaCompare() : TIniEditor::MediaFilter();
        return editor.SelectMod(file, TModalSeam::OwnerWindow());
    });
    TFltDialogHooks::SetMediaBetEditor(EditMediaBet);
    // The hook can outlive the window; QPointer turns null when the window is destroyed, and the
    // check below then refuses the run with a message.
    QPointer<TfrmMainBase> window(main);
    TFltDialogHooks::SetFilterRun([window](const std::function<void(TFilterFactory&)>& fill, QString& message) {
        TMainContext* ctx = TMainContext::Current();
        if (!window || !window->FltSide() || !ctx || !ctx->FilterFactory) {
            message = TFltDialogHooks::FilterRunMissingText();
            return false;
        }
        // One job at a time: a run asked for while another one lets its messages through waits.
        if (TJobScope::Running()) {
            message = QStringLiteral("对不起，当前正在执行其他操作，请稍候再试！");
            return false;
        }
        // Lives until the lambda returns, so it spans the refill of the shared factory as well as
        // the run.
        TJobScope job;
        ctx->FilterFactory->Clear();
        ResetDllPathList();
        fill(*ctx->FilterFactory);
        return window->FltSide()->RunFilter(message);
    });
}

} // namespace dv
