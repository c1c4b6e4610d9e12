#pragma once
// "彩票投注确认": the confirmation of a proxy purchase. It shows the bets, the amount and the
// member's balance, asks about the risk of a large amount and the amount itself, and submits the
// purchase to the service. While the purchase is submitted nothing else may start and the
// submit button is off, so a second click cannot buy twice.
#include "TfrmBase.h"
#include "unt_daigou.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace dv {

// The purchase handed to the confirmation.
struct TLotBuyInfo {
    int32_t LotID = 23529;
    QString ChipText;     // the bet texts joined by ";"
    qint64 ChipCount = 0; // single bets
    QString Issue;
    int32_t IssueCount = 1;
    int32_t Multiple = 1;
    qint64 Money = 0;     // yuan: Multiple x ChipCount x 2
    int32_t Reserved = 0;
};

class TfrmBuyConfirm2 : public TfrmBase {
    Q_OBJECT
public:
    // What the caller does afterwards.
    enum Result { Cancelled = 0, LowBalance = 1, TopUp = 2, Bought = 99 };

    TfrmBuyConfirm2(const TLotBuyInfo& info, int page, const TCurUserInfo& user, QWidget* parent = nullptr);

    static int Execute(const TLotBuyInfo& info, int page, const TCurUserInfo& user, QWidget* owner = nullptr);
    int ResultCode() const { return code_; }
    static constexpr qint64 kRiskAmount = 1000;

    void btnSubmitClick();
    void SubmitBuy();

    QLabel* lblTitle = nullptr;
    QLabel* lblChipCount = nullptr;
    QLabel* lblIssueCount = nullptr;
    QLabel* lblMultiple = nullptr;
    QLabel* lblMoney = nullptr;
    QLabel* lblTotalChips = nullptr;
    QLabel* lblIssue = nullptr;
    QTabWidget* pgBuy = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblPay = nullptr;
    QLabel* lblAfter = nullptr;
    QPushButton* btnAddMoney = nullptr;
    QCheckBox* chkAgree = nullptr;
    QPushButton* btnViewAgreement = nullptr;
    QPushButton* btnSubmit = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void finish(int code);
    TLotBuyInfo info_;
    const TCurUserInfo& user_;
    int code_ = Cancelled;
    bool submitting_ = false;
};

} // namespace dv
