#include "TfrmMain.h"

#include "TfraBetPage.h"
#include "unt_AppPath.h"
#include "unt_DllFuncBase.h"
#include "unt_IniEditor.h"

#include <QAction>

namespace dv {

TfrmMain::TfrmMain(QWidget* parent) : TfrmMainBase(parent) {
    CreateBetSide();
    SetActionHandler("actRunDllFunc", [this] { actRunDllFuncExecute(); });
}

void TfrmMain::actRunDllFuncExecute() {
    QAction* a = Action("actRunDllFunc");
    const QString name = a ? a->property("Hint").toString().trimmed() : QString();
    if (name.isEmpty()) return;
    // A library of the program folder: the connection text first, then its main call.
    TDllFuncBase::RunPlugin(TAppPath::Locate(name));
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::InitPanels() {
    TfrmMainBase::InitPanels();
    pgBet_->InitPanels();
    // Bounds of the two template editors, once per run.
    TIniEditor::MediaFilter().SetShotBound(0, 7, 2, 5, 1, 6);
    TIniEditor::MediaCompare().SetShotBound(-7, 7, -1, 1, -2, 2);
}

} // namespace dv
