#include "TfrmMain.h"

namespace dv {

TfrmMain::TfrmMain(QWidget* parent) : TfrmMainBase(parent) {}

TfrmMain::~TfrmMain() = default;

} // namespace dv
