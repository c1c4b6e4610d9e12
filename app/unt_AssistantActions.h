#pragma once
// The assistants of the filter side and the bet page: the filter assistant (also the smart
// picks' bet assistant), the tolerance assistant on the window's filter set and the hit sort
// windows on the window's result, for the dialogs, the common conditions and plug-ins.
namespace dv {

class TfrmMainBase;

void InstallAssistantActions(TfrmMainBase* main);

} // namespace dv
