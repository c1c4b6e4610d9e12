#include "TfrmBase.h"

namespace dv {
TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent) {}
TfraBase::TfraBase(QWidget* parent) : QFrame(parent) {}
} // namespace dv
