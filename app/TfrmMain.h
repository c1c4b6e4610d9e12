#pragma once
// The concrete main window: the base plus the number entry and the bet-method pages.
#include "TfrmMainBase.h"

namespace dv {

class TfraBetPage;

class TfrmMain : public TfrmMainBase {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The bet side (TfrmMain_Chip.cpp).
    TfraBetPage* BetPage() const { return pgBet_; }
    // Change callback of both number frames: compound status and the modified flag.
    void RefreshChipStatus();
    // "投注": the bet action of the window.
    void actChipExecute();
    QString GetSelectionText() const;
    // "功能插件": the library named by the Hint of the item that sent it.
    void actRunDllFuncExecute();
    // "复式代购": the compound of the ball grid through the purchase confirmation (TfrmMain_Buy.cpp).
    void actFsDaiGouExecute();

protected:
    void InitPanels() override;
    void AfterFormShow() override;
    QString GetShrinkParam(int index) override;
    QString GetCompoundText() override;
    bool SetCompoundText(const QString& text) override;
    QString CheckCompoundText(const QString& text) override;
    QString GetChipMethod() override;
    bool FillChip() override;
    bool ShowChip() override;

private:
    void CreateBetSide();
    // The steps of the base action: fill, snapshot, expand, report.
    void RunChipAction();
    TfraBetPage* pgBet_ = nullptr;
};

} // namespace dv
