#include "TfrmMain.h"

#include "TfraBetPage.h"
#include "unt_IniEditor.h"

namespace dv {

TfrmMain::TfrmMain(QWidget* parent) : TfrmMainBase(parent) { CreateBetSide(); }

TfrmMain::~TfrmMain() = default;

void TfrmMain::InitPanels() {
    TfrmMainBase::InitPanels();
    pgBet_->InitPanels();
    // Bounds of the two template editors, once per run.
    TIniEditor::MediaFilter().SetShotBound(0, 7, 2, 5, 1, 6);
    TIniEditor::MediaCompare().SetShotBound(-7, 7, -1, 1, -2, 2);
}

} // namespace dv
