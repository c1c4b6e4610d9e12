#pragma once
// Binds the batch dialogs and the history-condition services to the main window.
namespace dv {
class TfrmMainBase;
void InstallBatchActions(TfrmMainBase* main);
} // namespace dv
