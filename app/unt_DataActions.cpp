#include "unt_DataActions.h"

#include "TfrmLotteryData.h"
#include "TfrmMainBase.h"
#include "unt_FltDialogHooks.h"
#include "unt_ModalSeam.h"

#include <QAction>
#include <QPointer>

namespace dv {
namespace {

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
    // The same media bet dialog as the media comparison's (installed with the filter dialogs' hooks).
    TfrmLotteryData::SetMediaEditor([](TMediaBetEdit& edit, QWidget* parent) { return TFltDialogHooks::EditMediaBet(edit, parent); });
    TfrmLotteryData::InstallServices();
    TfrmLotteryData::SetDataChangedHandler([main = QPointer<TfrmMainBase>(main)] {
        if (main && main->HasActionHandler(QStringLiteral("mnuDataRefreshIssue"))) main->RunAction(QStringLiteral("mnuDataRefreshIssue"));
    });
    for (const char* entry : {"actDataBouns", "mnuMediaData"})
        main->SetActionHandler(QString::fromLatin1(entry), [main, e = QString::fromLatin1(entry)] { OpenDataWindow(main, e); });
}

} // namespace dv
