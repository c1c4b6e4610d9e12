// The purchase confirmation against the loopback service (the risk and amount questions, the
// balance rule, the submitted purchase, one purchase at a time) and the hand-off pieces of the
// purchase client (copy-data text and message, command line, the bet file).
#include "TfrmBuyConfirm2.h"
#include "TfrmLogin.h"
#include "TfrmNewUser.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"
#include "dv_purchase_fixture.h"
#include "unt_BuyClient.h"
#include "unt_ChipStream.h"
#include "unt_ProgressSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QTest>
#include <QTextBrowser>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Runs the confirmation window against a loopback purchase service while a scripted modal answers
// its questions, then compares the texts that were asked, the result code and the purchases the
// service recorded. One member is kept on both sides, in the service and in user_, so a test that
// changes the balance has to change it in both. The BuyClient tests need no member: they check the
// bytes, the arguments, the socket exchange and the bet file through which a purchase is handed to
// another program. The last test opens three purchase windows in turn and follows F1 to the help
// page.
class BuyConfirm : public dvtest::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        service().addMember("tester", "secret", 77, "1500.00");
        user_.LoggedIn = true;
        user_.UserID = 77;
        user_.UserName = "tester";
        // The client side holds the MD5 hex digest of the password that the service was given in
        // plain form, so the two have to be changed together.
        user_.PasswordDigest = Md5Hex(QString("secret"));
        // UserMoney counts ten-thousandths of a yuan: 1500.00 * 10000 = 15000000, the balance the
        // service was given for this member.
        user_.UserMoney = 15000000;
    }
    // Money is bets times multiple times 2 yuan, so info(6, 2) costs 6 * 2 * 2 = 24. ChipText
    // stays one fixed bet whatever the count is, which lets a test reach any amount without
    // building the bets for it.
    static TLotBuyInfo info(qint64 count, int multiple) {
        TLotBuyInfo i;
        i.ChipText = "01 02 03 04 05 06 + 01 02";
        i.ChipCount = count;
        i.Issue = "2024050";
        i.Multiple = multiple;
        i.Money = count * multiple * 2;
        return i;
    }
    TCurUserInfo user_;
};

const int Yes = QMessageBox::Yes, No = QMessageBox::No;

} // namespace

// Nothing is submitted here. The figures follow from info(6, 2): 6 bets times 2 gives 12 in total,
// the cost is 24.00, and the balance afterwards is 1500.00 - 24.00 = 1476.00.
TEST_F(BuyConfirm, ShowsTheBetsTheAmountAndTheBalance) {
    dvtest::ScriptedModal modal;
    TfrmBuyConfirm2 w(info(6, 2), 0, user_);
    w.show();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("彩票投注确认"));
    EXPECT_EQ(w.lblChipCount->text(), "6");
    EXPECT_EQ(w.lblIssueCount->text(), "1");
    EXPECT_EQ(w.lblMultiple->text(), "2");
    EXPECT_EQ(w.lblMoney->text(), "24.00");
    EXPECT_EQ(w.lblTotalChips->text(), "12");
    EXPECT_EQ(w.lblIssue->text(), "2024050");
    EXPECT_EQ(w.lblBalance->text(), "1500.00");
    EXPECT_EQ(w.lblPay->text(), "24.00");
    EXPECT_EQ(w.lblAfter->text(), "1476.00");
    EXPECT_TRUE(w.chkAgree->isChecked());
    EXPECT_TRUE(w.btnSubmit->isDefault());
    dvtest::grabToPng(&w, "buy_confirm");
}

// Each row submits once with its own balance and scripted answers. Together the rows fix both
// limits: exactly 1000 yuan asks no risk question while 1002 does, and a balance equal to the
// amount still buys.
TEST_F(BuyConfirm, QuestionsAndResultsOfASubmission) {
    struct Case {
        const char* name;
        qint64 count;
        int multiple;
        qint64 balance;                 // in yuan
        std::vector<int> answers;       // to the questions, in order
        QStringList questions;
        // A row with 99 ends in a purchase and one with 2 in the wish to top up. -1 is no result
        // code: it marks a row where the window has to stay open.
        int result;
        bool bought;
    };
    const QString risk = QString::fromUtf8("彩市有风险，投资需谨慎！\r\n您本次投入金额超过了1000元，继续吗？");
    auto amount = [](const char* m) {
        return QString::fromUtf8("您本次选择的是：彩票代购\r\n您本次的投注金额为：%1 元\r\n\r\n选择[是]继续，选择[否]取消。").arg(m);
    };
    // A low balance is noticed before the amount question. With 6 bets costing 12 yuan against a
    // balance of 10, this is the single question asked, and neither answer to it leads to a
    // purchase.
    const QString low = QString::fromUtf8("对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？");
    const Case cases[] = {
        {"exactly 1000 asks no risk question", 500, 1, 1500, {Yes}, {amount("1000.00")}, 99, true},
        {"1002 asks it first", 501, 1, 1500, {Yes, Yes}, {risk, amount("1002.00")}, 99, true},
        {"no to the risk: the window stays", 501, 1, 1500, {No}, {risk}, -1, false},
        {"no to the amount: the window stays", 3, 1, 1500, {No}, {amount("6.00")}, -1, false},
        {"balance equal to the amount", 5, 1, 10, {Yes}, {amount("10.00")}, 99, true},
        {"balance below: top-up asked, yes", 6, 1, 10, {Yes}, {low}, 2, false},
        {"balance below: top-up asked, no", 6, 1, 10, {No}, {low}, -1, false},
    };
    for (const Case& c : cases) {
        // Both sides get the row's balance before the window is built; for 10 yuan that is "10.00"
        // in the service and 100000 in UserMoney.
        service().addMember("tester", "secret", 77, QString::number(c.balance) + ".00");
        user_.UserMoney = c.balance * 10000;
        // The service keeps its purchases across the rows, so a row is judged by how much the list
        // grew and not by its length.
        const int before = int(service().purchases().size());
        dvtest::ScriptedModal modal;
        // The answers have to be queued before the click, because click() returns after the whole
        // submission, questions included, has run.
        for (int a : c.answers) modal.answer(a);
        TfrmBuyConfirm2 w(info(c.count, c.multiple), 0, user_);
        w.show();
        w.btnSubmit->click();
        // Notices such as the completion text also land in the modal's log, so the questions are
        // picked out by kind before they are compared, in the order asked.
        QStringList asked;
        for (const ModalRequest& r : modal.requests())
            if (r.kind == ModalKind::Question) asked << r.text;
        EXPECT_EQ(asked, c.questions) << c.name;
        if (c.result < 0) {
            EXPECT_TRUE(w.isVisible()) << c.name;
            // The code of a window that is still open is not fixed further than this: it must not
            // read as a purchase.
            EXPECT_NE(w.ResultCode(), 99) << c.name;
        } else {
            EXPECT_FALSE(w.isVisible()) << c.name;
            EXPECT_EQ(w.ResultCode(), c.result) << c.name;
        }
        EXPECT_EQ(int(service().purchases().size()) - before, c.bought ? 1 : 0) << c.name;
        if (c.bought) {
            EXPECT_EQ(modal.texts().last(),
                      QString::fromUtf8("交易完成，本次交易金额合计：%1 元。").arg(QString::number(c.count * c.multiple * 2) + ".00"))
                << c.name;
        }
    }
    // The first recorded purchase belongs to the first row, 500 bets with multiple 1. The bet text
    // changes on its way: the " + " between the two number groups is sent as " - ".
    const dvtest::Purchase p = service().purchases().first();
    EXPECT_EQ(p.fileorcode, "01 02 03 04 05 06 - 01 02");
    EXPECT_EQ(p.lottype, "17");
    EXPECT_EQ(p.expect, "2024050");
    EXPECT_EQ(p.zhushu, 500);
    EXPECT_EQ(p.beishu, 1);
}

// Covers the ways out that buy nothing: agreement refused, top-up button, cancel button, and a
// refusal by the service after the user has agreed.
TEST_F(BuyConfirm, AgreementTopUpCancelAndAFailedPurchase) {
    {
        dvtest::ScriptedModal modal;
        TfrmBuyConfirm2 w(info(3, 1), 0, user_);
        w.show();
        w.chkAgree->setChecked(false);
        w.btnSubmit->click();
        // Comparing the whole list shows that the missing agreement stops the submission before
        // any question about the amount.
        EXPECT_EQ(modal.texts(), QStringList{QString::fromUtf8("对不起，会员投注必须接受彩票代购合买协议！")});
        EXPECT_EQ(w.focusWidget(), w.chkAgree);
        EXPECT_TRUE(w.isVisible());
        // The refused submission left the window usable, so the same window can still be ended by
        // the top-up button.
        w.btnAddMoney->click();
        EXPECT_EQ(w.ResultCode(), TfrmBuyConfirm2::TopUp);
    }
    {
        TfrmBuyConfirm2 w(info(3, 1), 0, user_);
        w.show();
        w.btnCancel->click();
        EXPECT_EQ(w.ResultCode(), TfrmBuyConfirm2::Cancelled);
        EXPECT_FALSE(w.isVisible());
    }
    // The service refuses: its words, and the window closes without a purchase.
    service().innerAnswer("8101", QString::fromUtf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><Resp errcode=\"3001\" "
                                                    "errdesc=\"本期已截止销售\"/>").toUtf8());
    dvtest::ScriptedModal modal;
    // One answer is enough: 3 bets cost 6 yuan, far below the risk question and well within the
    // balance.
    modal.answer(Yes);
    TfrmBuyConfirm2 w(info(3, 1), 0, user_);
    w.show();
    w.btnSubmit->click();
    EXPECT_EQ(modal.texts().last(), QString::fromUtf8("本期已截止销售"));
    // A refusal by the service ends with the same code as the cancel button, so a caller cannot
    // tell the two apart by ResultCode().
    EXPECT_EQ(w.ResultCode(), TfrmBuyConfirm2::Cancelled);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(BuyConfirm, OnePurchaseAtATimeASecondClickBuysNothing) {
    // The read time-out has to stay well above the 600 ms delay set below, or the purchase would
    // fail by itself before the second click is tested.
    writeServiceConfig("ReadTimeout=4000\r\n");
    service().misbehave("8101", dvtest::PurchaseService::Misbehave::Slow);
    service().slowBy(600);
    dvtest::ScriptedModal modal;
    // The first purchase needs one Yes. The spare one would let a wrongly admitted second purchase
    // run through, so that it shows up in the counts below.
    modal.answer(Yes).answer(Yes);
    TfrmBuyConfirm2 w(info(3, 1), 0, user_);
    w.show();
    bool sawBusy = false;
    // While the first purchase waits for its answer, a second click arrives.
    QTimer::singleShot(200, &w, [&] {
        // This runs 200 ms after the start, inside the 600 ms in which the service holds back its
        // answer. It can run at all because the submission handles events while it waits.
        sawBusy = TJobScope::Running() && !w.btnSubmit->isEnabled();
        // A disabled button ignores click(), so the handler and SubmitBuy() are called directly to
        // show that the job guard, and not just the button, keeps the second purchase out.
        w.btnSubmitClick();
        w.SubmitBuy();
    });
    w.btnSubmit->click();
    EXPECT_TRUE(sawBusy) << "a job runs and the button is off while the purchase is sent";
    EXPECT_EQ(service().purchases().size(), 1);
    EXPECT_EQ(service().callsOf("8101").size(), 1);
    EXPECT_FALSE(TJobScope::Running());
    EXPECT_EQ(w.ResultCode(), TfrmBuyConfirm2::Bought);
}

// Holding ten connections empties the pool, so the submission fails after the amount was
// confirmed. The window must then be back in its starting state, with the button on and no job
// left running.
TEST_F(BuyConfirm, BusyPoolLeavesTheWindowOpenForAnotherTry) {
    QList<IdgPool> held;
    for (int i = 0; i < 10; ++i) held << unt_daigou::DgPooler().Acquire();
    dvtest::ScriptedModal modal;
    modal.answer(Yes);
    TfrmBuyConfirm2 w(info(3, 1), 0, user_);
    w.show();
    w.btnSubmit->click();
    EXPECT_EQ(modal.texts().last(), QString::fromUtf8("服务器太忙！请稍候再试!"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.btnSubmit->isEnabled());
    EXPECT_FALSE(TJobScope::Running());
    // The held connections go back to the pool, otherwise a later purchase in this process would
    // find it just as busy.
    for (const IdgPool& c : held) unt_daigou::DgPooler().Release(c);
}

// The three forms in which a bet file is announced. The text is GBK, so the two characters of the
// folder name become the four bytes B2 CA C6 B1, and it ends in a zero byte.
TEST(BuyClient, CopyDataTextMessageAndCommandLine) {
    const QByteArray text = TBuyClient::CopyDataText(23529, "2024050", QString::fromUtf8("/home/u/彩票/TempChip.dat"));
    EXPECT_EQ(text, QByteArray("LotID=23529;LotIssue=2024050;FileName=/home/u/") + "\xB2\xCA\xC6\xB1" + "/TempChip.dat"
                        + QByteArray(1, '\0'));
    EXPECT_FALSE(text.contains(' '));
    // The message is a 12-byte header of three little-endian 32-bit numbers, here 4242, 0 and the
    // text length, followed by the text itself.
    const QByteArray m = TBuyClient::CopyDataMessage(4242, 0, text);
    ASSERT_EQ(m.size(), 12 + text.size());
    EXPECT_EQ(qFromLittleEndian<quint32>(m.constData()), 4242u);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.constData() + 4), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.constData() + 8), quint32(text.size())) << "the length counts the zero";
    EXPECT_EQ(m.mid(12), text);
    // Blanks in the path are sent as '|', so "/a b/c d.dat" travels as the single argument
    // "/a|b/c|d.dat".
    EXPECT_EQ(TBuyClient::CommandLine(23529, "2024050", "/a b/c d.dat"),
              (QStringList{"23529", "2024050", "/a|b/c|d.dat"}));
}

TEST(BuyClient, ARunningClientIsToldOverItsSocket) {
    const QString name = dvtest::programFolder() + "/client.sock";
    TBuyClient::SetServerName(name);
    EXPECT_EQ(TBuyClient::SendCopyData("x", 300), -1) << "no client";
    QLocalServer client;
    // A socket file left over from a run that broke off would make listen() fail on the same name.
    QLocalServer::removeServer(name);
    ASSERT_TRUE(client.listen(name));
    QByteArray got;
    QObject::connect(&client, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = client.nextPendingConnection();
        // A message may arrive in several pieces, so they are collected in got, and the reply
        // waits until the header and the length it announces are complete. The size is tested
        // first because the length field is readable only once 12 bytes are there.
        QObject::connect(s, &QLocalSocket::readyRead, s, [s, &got] {
            got += s->readAll();
            if (got.size() >= 12 && got.size() >= 12 + qFromLittleEndian<qint32>(got.constData() + 8)) {
                char answer[4];
                qToLittleEndian<qint32>(2, answer);
                s->write(answer, 4);
                s->flush();
            }
        });
    });
    // The client lives in this thread: the send runs on another one.
    int answer = 0;
    // SendCopyData() waits for the reply, which this thread's event loop has to produce; called
    // here directly, it would wait for itself until the time-out. The thread writes answer, and it
    // is read after the thread has finished.
    QThread* t = QThread::create([&] { answer = TBuyClient::SendCopyData(TBuyClient::CopyDataText(23529, "1", "/f"), 3000); });
    t->start();
    while (!t->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete t;
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(got.mid(12), TBuyClient::CopyDataText(23529, "1", "/f"));
    TBuyClient::SetServerName(QString());
}

// Writes 70001 bets and splits the file at the line feeds. Each bet ends in CR LF, so the split
// gives 70002 parts, the last one empty, and the CR stays at the end of the others.
TEST(BuyClient, BetFileIsWrittenBlockByBlock) {
    const QString work = dvtest::programFolder() + "/buyclient";
    QDir().mkpath(work);
    TChipStream s(work + "/result.tmp");
    TArrBinChipF chips(70001);
    for (size_t i = 0; i < chips.size(); ++i) TAChipFunc::StrToBinChip(i % 2 ? "01 02 03 04 05 + 01 02" : "31 32 33 34 35 + 11 12", chips[i]);
    s.WriteAllChips(chips, 70001);
    const QString file = work + "/TempChip.dat";
    ASSERT_TRUE(TBuyClient::WriteChipFile(s, file));
    const QByteArray bytes = dv::TTextFile::ReadBytes(file);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 70002);
    EXPECT_EQ(lines[0], TTextFile::ToGbk(TAChipFunc::BinChipToStr(chips[0])) + "\r");
    EXPECT_EQ(lines[70000], TTextFile::ToGbk(TAChipFunc::BinChipToStr(chips[70000])) + "\r");
    EXPECT_TRUE(lines.last().isEmpty());
}

TEST_F(BuyConfirm, F1OnEachPurchaseWindowOpensItsOwnHelpPage) {
    dvtest::ScriptedModal modal;
    TCurUserInfo user;
    struct Case {
        const char* name;
        int context;
        // The windows are built by functions so that each one comes into being in its own turn and
        // is gone before the next gets the focus.
        std::function<QDialog*()> make;
    };
    const Case cases[] = {
        {"login", help::MemberLogin, [&user] { return new TfrmLogin(user); }},
        {"sign-up", help::NewUser, [] { return new TfrmNewUser; }},
        {"confirmation", help::BuyConfirm, [this] { return new TfrmBuyConfirm2(info(1, 1), 0, user_); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> w(c.make());
        w->show();
        w->activateWindow();
        // The key press is meant for the active window, so the test waits for activation first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << c.name;
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTextBrowser* help = TShareFunc::HelpWindow();
        ASSERT_TRUE(help && help->isVisible()) << c.name;
        // Help pages are files named after their context number, so the base name read as a number
        // must equal the context.
        EXPECT_EQ(QFileInfo(help->source().toLocalFile()).completeBaseName().toInt(), c.context) << c.name;
        EXPECT_TRUE(help->toPlainText().contains(w->windowTitle().remove(" . . ."))) << c.name;
        // Closing the help window makes the visibility check of the next round meaningful; a page
        // left open would pass it without F1 having worked.
        help->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join('|').toStdString();
}
