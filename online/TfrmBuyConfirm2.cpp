/*
 * Shows a lottery purchase beside the member's balance and submits it to the service after a chain
 * of checks. The constructor fills the labels once, from the purchase and the member it is given.
 * The submit button runs btnSubmitClick, which insists on the agreement, and then SubmitBuy, which
 * goes through risk, balance and amount in that order before it calls the service. The outcome is
 * kept in code_; finish stores it and closes the dialog, and Execute hands it to the caller.
 */
#include "TfrmBuyConfirm2.h"

#include "unt_HelpContext.h"
#include "unt_ModalSeam.h"
#include "unt_OnlineConfig.h"
#include "unt_ProgressSink.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Takes whole yuan and scales them to the ten-thousandths of a yuan that UserMoney is counted in,
// so 12 yuan goes to MoneyText as 120000.
QString yuan(qint64 amount) { return unt_daigou::MoneyText(amount * 10000, 2); }

QLabel* value(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color:#b00000;font-weight:bold;"));
    return l;
}

} // namespace

// info is copied, but user is kept as a reference, so the caller's TCurUserInfo must outlive the
// dialog.
TfrmBuyConfirm2::TfrmBuyConfirm2(const TLotBuyInfo& info, int page, const TCurUserInfo& user, QWidget* parent)
    : TfrmBase(parent), info_(info), user_(user) {
    setObjectName("frmBuyConfirm2");
    setWindowTitle(QStringLiteral("彩票投注确认"));
    setProperty("HelpContext", help::BuyConfirm);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    lblTitle = new QLabel(QStringLiteral("彩票投注确认"), this);
    lblTitle->setObjectName("lblTitle");
    QFont f = lblTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    lblTitle->setFont(f);
    lay->addWidget(lblTitle);

    auto* middle = new QHBoxLayout;
    auto* left = new QGroupBox(QStringLiteral("您本次的投注信息如下："), this);
    left->setObjectName("pnlChipInfo");
    auto* lf = new QFormLayout(left);
    lblChipCount = value(left, "lblChipCount", QString::number(info.ChipCount));
    lblIssueCount = value(left, "lblIssueCount", QString::number(info.IssueCount));
    lblMultiple = value(left, "lblMultiple", QString::number(info.Multiple));
    lblMoney = value(left, "lblMoney", yuan(info.Money));
    // ChipCount is 64 bits wide and comes first, so the whole product is computed in 64 bits: 5
    // bets over 3 issues at multiple 2 give 30.
    lblTotalChips = value(left, "lblTotalChips", QString::number(info.ChipCount * info.IssueCount * info.Multiple));
    lblIssue = value(left, "lblIssue", info.Issue);
    lf->addRow(QStringLiteral("投注注数："), lblChipCount);
    lf->addRow(QStringLiteral("投注期数："), lblIssueCount);
    lf->addRow(QStringLiteral("投注倍数："), lblMultiple);
    lf->addRow(QStringLiteral("投注总金额："), lblMoney);
    lf->addRow(QStringLiteral("投注总注数："), lblTotalChips);
    lf->addRow(QStringLiteral("投注期号："), lblIssue);
    middle->addWidget(left);

    pgBuy = new QTabWidget(this);
    pgBuy->setObjectName("pgBuy");
    auto* proxy = new QWidget(pgBuy);
    auto* pv = new QVBoxLayout(proxy);
    auto* pf = new QFormLayout;
    lblBalance = value(proxy, "lblBalance", unt_daigou::MoneyText(user.UserMoney, 2));
    lblPay = value(proxy, "lblPay", yuan(info.Money));
    // Both sides are in ten-thousandths: 500000 (50 yuan) less 12 * 10000 leaves 380000, shown as
    // 38 yuan. The result is negative when the balance is too small; SubmitBuy stops such a
    // purchase later.
    lblAfter = value(proxy, "lblAfter", unt_daigou::MoneyText(user.UserMoney - info.Money * 10000, 2));
    pf->addRow(QStringLiteral("您的帐户余额："), lblBalance);
    pf->addRow(QStringLiteral("投注应付金额："), lblPay);
    pf->addRow(QStringLiteral("投注后帐户余额："), lblAfter);
    pv->addLayout(pf);
    btnAddMoney = new QPushButton(QStringLiteral("帐户续费(&P)"), proxy);
    btnAddMoney->setObjectName("btnAddMoney");
    btnAddMoney->setAutoDefault(false);
    pv->addWidget(btnAddMoney, 0, Qt::AlignRight);
    pv->addStretch(1);
    pgBuy->addTab(proxy, QStringLiteral(" 彩票代购 "));
    // With the single tab added above, the upper bound is 0, so a page of 3 or of -1 both select
    // the first tab.
    pgBuy->setCurrentIndex(std::clamp(page, 0, pgBuy->count() - 1));
    middle->addWidget(pgBuy);
    lay->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    chkAgree = new QCheckBox(QStringLiteral("我接受彩票代购合买协议(&A)"), this);
    chkAgree->setObjectName("chkAgree");
    chkAgree->setChecked(true);
    btnViewAgreement = new QPushButton(QStringLiteral("查看"), this);
    btnViewAgreement->setObjectName("btnViewAgreement");
    btnSubmit = new QPushButton(QStringLiteral("提交投注(&O)"), this);
    btnSubmit->setObjectName("btnSubmit");
    btnCancel = new QPushButton(QStringLiteral("取消投注(&C)"), this);
    btnCancel->setObjectName("btnCancel");
    // Without autoDefault a focused button does not take over the Enter key, which stays with the
    // default button, the submit button.
    for (QPushButton* b : {btnViewAgreement, btnSubmit, btnCancel}) b->setAutoDefault(false);
    btnSubmit->setDefault(true);
    bottom->addWidget(chkAgree);
    bottom->addWidget(btnViewAgreement);
    bottom->addStretch(1);
    bottom->addWidget(btnSubmit);
    bottom->addWidget(btnCancel);
    lay->addLayout(bottom);

    connect(btnSubmit, &QPushButton::clicked, this, &TfrmBuyConfirm2::btnSubmitClick);
    // Overwrites a LowBalance that an earlier attempt may have left in code_.
    connect(btnCancel, &QPushButton::clicked, this, [this] { finish(Cancelled); });
    connect(btnAddMoney, &QPushButton::clicked, this, [this] { finish(TopUp); });
    connect(btnViewAgreement, &QPushButton::clicked, this,
            [] { TShareFunc::OpenLink(TOnlineConfig::Value("Service", "Agreement")); });
    layout()->activate(); // the window has its size before it is first shown
}

// The code is stored before done ends the modal loop, so the caller finds it when Exec returns.
// Only Cancelled closes as Rejected; the other codes count as Accepted.
void TfrmBuyConfirm2::finish(int code) {
    code_ = code;
    done(code == Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void TfrmBuyConfirm2::btnSubmitClick() {
    // Returns at once when a click is handled while SubmitBuy is still waiting for its answer.
    if (submitting_) return;
    if (!chkAgree->isChecked()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，会员投注必须接受彩票代购合买协议！"), this);
        chkAgree->setFocus();
        return;
    }
    SubmitBuy();
}

// Repeats the submitting_ check because it is public and can be called without btnSubmitClick. The
// agreement is not checked here.
void TfrmBuyConfirm2::SubmitBuy() {
    if (submitting_) return;
    // Exactly 1000 yuan passes without a question, 1002 asks. An answer other than Yes leaves the
    // window open with nothing sent.
    if (info_.Money > kRiskAmount
        && TShareFunc::AskBox(QStringLiteral("彩市有风险，投资需谨慎！\r\n您本次投入金额超过了1000元，继续吗？"),
                              QMessageBox::Yes | QMessageBox::No, this)
               != QMessageBox::Yes)
        return;
    // Equality is enough: 12 yuan need 120000 units, so 120000 passes and 119999 does not.
    if (user_.UserMoney < info_.Money * 10000) {
        // Stored without closing the window: a member who declines the top-up stays here, and the
        // code remains until finish or a later purchase replaces it.
        code_ = LowBalance;
        if (TShareFunc::AskBox(QStringLiteral("对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？"),
                               QMessageBox::Yes | QMessageBox::No, this)
            == QMessageBox::Yes)
            finish(TopUp);
        return;
    }
    if (TShareFunc::AskBox(QStringLiteral("您本次选择的是：彩票代购\r\n您本次的投注金额为：%1 元\r\n\r\n选择[是]继续，选择[否]取消。")
                               .arg(yuan(info_.Money)),
                           QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;

    // The request is built only after the last question was answered with Yes. It carries the
    // password digest, not the password.
    TProxyBuy buy;
    buy.UserName = user_.UserName;
    buy.PasswordDigest = user_.PasswordDigest;
    buy.LotType = unt_daigou::GetLotTypeCode(info_.LotID);
    buy.PlayType = QStringLiteral("1");
    buy.Expect = info_.Issue;
    buy.ZhuShu = info_.ChipCount;
    buy.BeiShu = info_.Multiple;
    buy.BaseMoney = 2;
    buy.IsAdd = 0;
    // Works on a copy, as replace changes the string it is called on: "05+12" is sent as "05-12"
    // while info_ keeps the plus sign.
    buy.FileOrCode = QString(info_.ChipText).replace(u'+', u'-');
    QString error;
    bool ok = false;
    {
        // One purchase at a time: nothing else starts and the button is off until the answer.
        TJobScope job;
        // Raised before the call, so a handler that runs during the wait finds the flag set and
        // returns.
        submitting_ = true;
        btnSubmit->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            ok = unt_daigou::SubmitProxyBuy(buy, error);
        } catch (const EDgError& e) {
            // Override cursors are stacked in Qt, so the one set above needs its own restore on
            // this path too. Cursor, button and flag are back before the error box opens.
            QApplication::restoreOverrideCursor();
            btnSubmit->setEnabled(true);
            submitting_ = false;
            TShareFunc::ShowErrorBox(e.Message(), this);
            // An exception leaves the dialog open for another try, whereas a refusal that comes
            // back as ok == false ends in finish below.
            return;
        }
        QApplication::restoreOverrideCursor();
        submitting_ = false;
        btnSubmit->setEnabled(true);
    }
    if (ok) {
        code_ = Bought;
        TShareFunc::ShowInfoBox(QStringLiteral("交易完成，本次交易金额合计：%1 元。").arg(yuan(info_.Money)), this);
    } else {
        TShareFunc::ShowInfoBox(error, this);
    }
    // Closes with Bought after a success. After a refusal code_ still has its earlier value,
    // normally Cancelled, which closes as Rejected.
    finish(code_);
}

int TfrmBuyConfirm2::Execute(const TLotBuyInfo& info, int page, const TCurUserInfo& user, QWidget* owner) {
    TfrmBuyConfirm2 dlg(info, page, user, owner);
    TModalSeam::Exec(&dlg);
    return dlg.ResultCode();
}

} // namespace dv
