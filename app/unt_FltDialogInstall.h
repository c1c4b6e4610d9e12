#pragma once
// The main window's pieces that the filter dialogs reach through their hooks: the ball grid,
// the template editors' pickers, the media bet dialog and the filter run on a set of the
// dialog's own.
namespace dv {

class TfrmMainBase;

void InstallFltDialogHooks(TfrmMainBase* main);

} // namespace dv
