#pragma once
// The statistics windows of the result and of the media on the main window's menus: media
// statistics, result analysis and the result distribution (also for the filter dialogs).
namespace dv {

class TfrmMainBase;

void InstallResultStatActions(TfrmMainBase* main);

} // namespace dv
