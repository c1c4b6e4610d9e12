#pragma once
// The concrete main window: the base plus the number entry and the bet-method pages.
#include "TfrmMainBase.h"

namespace dv {

class TfrmMain : public TfrmMainBase {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

protected:
    void InitPanels() override;
};

} // namespace dv
