#pragma once
// The statistics windows on the main window's menus and tool bar: the history statistics
// window, the statistics settings and the league pages.
namespace dv {

class TfrmMainBase;

void InstallStatActions(TfrmMainBase* main);

} // namespace dv
