#pragma once
// The draw-data window on the main window's menu and tool bar, the media bet dialog it opens,
// and the draw picker of the filter dialogs and plug-ins.
namespace dv {

class TfrmMainBase;

void InstallDataActions(TfrmMainBase* main);

} // namespace dv
