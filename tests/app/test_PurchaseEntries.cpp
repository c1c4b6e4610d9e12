// The main window's member and purchase entries against the loopback purchase service: login and
// status, member pages, purchase menus, the bet format check, the compound purchase end to end,
// the balance, and the hand-off of the result list to the purchase client.
#include "TfraBetPage.h"
#include "TfrmBuyConfirm2.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "dv_purchase_fixture.h"
#include "unt_BuyClient.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ProgressSink.h"
#include "unt_ShareFunc.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>
#include "unt_RememberedLogin.h"
#include <gtest/gtest.h>

using dv::TfrmMain;

namespace {

// The tests run the main window against the purchase service of the base class, which knows two
// members and records the purchases and calls it receives. A test reaches the logged-in state in
// one of two ways: login() fills in the real login window and talks to the service, while logIn()
// writes the member straight into the window's context. Browser addresses end up in opened_. The
// settings, the remembered login, the URL opener and the client's socket name outlast a window and
// are reset around each test.
class MainPurchase : public dvtest::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // The arguments are name, password, member number and balance. The second member has a
        // Chinese name, for the encoding in page addresses.
        service().addMember("tester", "secret", 77, "123.45");
        service().addMember(QString::fromUtf8("张三"), "pw", 8, "0");
        home_ = dvtest::programFolder();
        QFile::remove(home_ + "/dazezo.ini");
        QFile::remove(home_ + "/LastProj.tmp");
        // A login remembered by an earlier test could otherwise reach this one's login window.
        QFile::remove(dv::TRememberedLogin::FileName());
        opened_.clear();
        TShareFunc::SetUrlOpener([this](const QUrl& u) {
            // Kept fully encoded, so that the escaped GBK bytes of a member name can be compared
            // as they were sent.
            opened_ << u.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override {
        TShareFunc::SetUrlOpener({});
        // The name is static. The socket path set by the client test would otherwise stay in force
        // for the tests after it.
        dv::TBuyClient::SetServerName(QString());
        QFile::remove(home_ + "/dazezo.ini");
        PurchaseTest::TearDown();
    }
    void settings(const QString& body = QString()) {
        dv::TTextFile::WriteGbk(home_ + "/dazezo.ini", "[SYSTEM]\r\nchkCheckInternet=0\r\nAutoLoadProj=0\r\n"
                                                           "SaleUrlRoot=http://buy.example.test\r\n" + body);
    }
    // The login window as a user fills it.
    std::function<int(QDialog*)> login(const QString& name, const QString& pw) {
        // The script runs later, when the window opens its dialog, so name and password are
        // captured by value.
        return [this, name, pw](QDialog* d) {
            auto* w = qobject_cast<dv::TfrmLogin*>(d);
            // Another kind of dialog is turned down, so an unexpected one cannot pass for a login.
            if (!w) return int(QDialog::Rejected);
            w->show();
            w->edtUserName->setText(name);
            w->edtPassword->setText(pw);
            // Read only now, with the window already up, so that the code belongs to the picture
            // this window was given.
            w->edtCheckCode->setText(service().lastCaptcha());
            w->btnLoginClick();
            w->hide();
            // The button's handler is called directly and no event loop runs here, so the outcome
            // is taken from the result it left in the dialog.
            return w->result();
        };
    }
    // Skips the login window and the service. Number, name and password must match a member from
    // SetUp if the test goes on to call the service.
    static void logIn(TfrmMain& w, const QString& name, int id, const QString& pw) {
        dv::TCurUserInfo& u = w.Context().CurUser;
        u.LoggedIn = true;
        u.UserID = id;
        u.UserName = name;
        u.PasswordDigest = dv::Md5Hex(pw);
        // Amounts are whole numbers of ten-thousandths: 1234500 stands for 123.45.
        u.UserMoney = 1234500;
    }
    QString home_;
    QStringList opened_;
};

QLabel* status(TfrmMain& w) { return w.findChild<QLabel*>("stpUserID"); }

} // namespace

TEST_F(MainPurchase, LoginEntryShowsWhoIsLoggedIn) {
    settings();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    modal.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    w.RunAction("actLogin");
    EXPECT_EQ(status(w)->text(), QString::fromUtf8("未登录."));
    modal.onDialog(login("tester", "secret"));
    w.RunAction("actLogin");
    EXPECT_EQ(status(w)->text(), QString::fromUtf8("tester 已登录."));
    EXPECT_TRUE(w.Context().CurUser.LoggedIn);
    // Logged in: a purchase entry asks nothing; the login entry always shows the window.
    EXPECT_TRUE(w.CheckMemberLogin(false));
    int shown = 0;
    modal.onDialog([&shown](QDialog*) {
        ++shown;
        return int(QDialog::Rejected);
    });
    w.RunAction("actLogin");
    EXPECT_EQ(shown, 1);
}

TEST_F(MainPurchase, MemberPagesCarryTheMemberAndTheEntrysPage) {
    settings();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    // Without a member the login is asked; cancelled, nothing opens.
    modal.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    w.RunAction("actAddMoney");
    EXPECT_TRUE(opened_.isEmpty());

    logIn(w, QString::fromUtf8("张三"), 8, "pw");
    // The name is escaped as GBK, two bytes for each character, and the password goes out as its
    // MD5 digest, never as plain text.
    const QString prefix = "http://buy.example.test/user/pathgoto.go?softid=89&userid=8&username=%D5%C5%C8%FD&password="
                         + dv::Md5Hex(QString("pw"));
    // The five account entries have page numbers of their own. The three purchase entries share
    // the lottery's number and differ only in "act".
    const std::pair<const char*, const char*> cases[] = {
        {"actAddMoney", "&urltype=1001&act=UserInfo"},     {"actTakeMoney", "&urltype=1002&act=UserInfo"},
        {"actAccountDetails", "&urltype=1003&act=UserInfo"}, {"actChipRec", "&urltype=1004&act=UserInfo"},
        {"actUserInfo", "&urltype=1005&act=UserInfo"},     {"actBuyLot", "&urltype=23529&act=JoinBuy"},
        {"actGuoGuan", "&urltype=23529&act=GuoGuan"},      {"actBuyDlt", "&urltype=23529&act=DaiGou"},
    };
    for (const auto& [action, tail] : cases) {
        // Emptied for each entry, so the comparison also shows that an entry opens exactly one
        // page.
        opened_.clear();
        w.RunAction(action);
        EXPECT_EQ(opened_, QStringList{prefix + tail}) << action;
    }
}

TEST_F(MainPurchase, PurchaseMenusAreBuiltFromTheSettings) {
    // Entries are separated by ";" and have the form "number|caption". Of the five, only "1|A" and
    // " 7 |..." are kept: " |B" has no number, "C" has no bar and "x" is not a number. The spaces
    // around 7 are ignored, and the caption of 250 characters is cut to 200.
    settings(QString::fromUtf8("BuyKpUrl=1|A; |B;C;x|Y; 7 |%1\r\nBuyFcUrl=\r\n").arg(QString(250, u'长')));
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    auto* kp = w.findChild<QMenu*>("mnuBuyKp");
    auto* fc = w.findChild<QMenu*>("mnuBuyFc");
    ASSERT_TRUE(kp && fc);
    EXPECT_TRUE(kp->menuAction()->isVisible());
    // An empty setting hides the whole menu, which is done through the menu's own action.
    EXPECT_FALSE(fc->menuAction()->isVisible());
    const QList<QAction*> items = kp->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "A");
    EXPECT_EQ(items[0]->data().toInt(), 1);
    EXPECT_EQ(items[1]->data().toInt(), 7);
    EXPECT_EQ(items[1]->text().size(), 200);

    // The start report changes a value: the menu is built again.
    ::IniFile->WriteString("SYSTEM", "BuyFcUrl", QString::fromUtf8("52|七乐彩"));
    ::IniFile->WriteString("SYSTEM", "BuyKpUrl", "");
    for (int kind = 0; kind < 4; ++kind) w.BuildBuyMenu(kind);
    EXPECT_TRUE(fc->menuAction()->isVisible());
    EXPECT_FALSE(kp->menuAction()->isVisible());
    // A rebuild has to clear the old items first; with an empty setting nothing is left behind.
    EXPECT_TRUE(kp->actions().isEmpty());
    ASSERT_EQ(fc->actions().size(), 1);
    logIn(w, "tester", 77, "secret");
    fc->actions()[0]->trigger();
    ASSERT_EQ(opened_.size(), 1);
    // The number in front of the bar becomes the page's "urltype": "52|..." gives 52.
    EXPECT_TRUE(opened_[0].endsWith("&urltype=52&act=DaiGou")) << opened_[0].toStdString();
}

TEST_F(MainPurchase, BetFormatCheck) {
    settings();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    // The table marks the limits: at least five front numbers from 1 to 35 and at least two back
    // numbers from 1 to 12, without repeats on either side. 35 and 12 pass, 36 and 13 fail.
    // Leading zeros and ascending order are not required, as the third line shows.
    const std::pair<const char*, bool> cases[] = {
        {"01 02 03 04 05 + 01 02", true},
        {"01 02 03 04 05 06 07 + 01 02 03", true},
        {"1 2 3 4 35 + 12 1", true},
        {"01 02 03 04 + 01 02", false},
        {"01 02 03 04 36 + 01 02", false},
        {"01 02 03 04 05 + 01 13", false},
        {"01 02 03 04 05 + 01", false},
        {"01 02 03 04 05", false},
        {"01 01 02 03 04 + 01 02", false},
        {"01 02 03 04 05 + 02 02", false},
        {"01 02 03 04 0x + 01 02", false},
        {"", false},
    };
    for (const auto& [line, ok] : cases) EXPECT_EQ(w.CheckChipFormat({QString::fromLatin1(line)}), ok) << line;
    // An empty list passes because no line in it fails, whereas a list holding one empty line does
    // not.
    EXPECT_TRUE(w.CheckChipFormat({}));
    // A single bad line is enough to refuse the whole list.
    EXPECT_FALSE(w.CheckChipFormat({"01 02 03 04 05 + 01 02", "01 02 03 04 + 01 02"}));
}

TEST_F(MainPurchase, CompoundPurchaseFromLoginToTheNewBalance) {
    settings();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    // click() works on a hidden button as long as it is enabled, so the test can still use it
    // below.
    ASSERT_FALSE(w.BetPage()->btnFsDaiGou->isVisible()) << "the window keeps the button hidden";
    ASSERT_TRUE(w.BetPage()->SetCompoundText("01 02 03 04 05 06 + 01 02"));
    w.BetPage()->cbxChipMul2->setCurrentText("2");
    // Dialog scripts are used up in the order they were added: the login comes first, then the
    // confirmation.
    modal.onDialog(login("tester", "secret"));
    bool checked = false;
    modal.onDialog([&](QDialog* d) {
        auto* c = qobject_cast<dv::TfrmBuyConfirm2*>(d);
        if (!c) return int(QDialog::Rejected);
        c->show();
        // Six front numbers give 6 ways to choose five, and two back numbers give one pair: 6
        // bets. At 2.00 a bet and a multiple of 2 that makes 6 * 2 * 2 = 24.00.
        EXPECT_EQ(c->lblChipCount->text(), "6");
        EXPECT_EQ(c->lblMoney->text(), "24.00");
        EXPECT_EQ(c->lblIssue->text(), CurIssue);
        EXPECT_EQ(c->lblBalance->text(), "123.45");
        // While the purchase is on, nothing else starts and the button is off.
        EXPECT_TRUE(dv::TJobScope::Running());
        EXPECT_FALSE(w.Action("actFsDaiGou")->isEnabled());
        EXPECT_FALSE(w.BetPage()->btnFsDaiGou->isEnabled());
        checked = true;
        c->btnSubmit->click();
        return int(QDialog::Accepted);
    });
    modal.answer(QMessageBox::Yes);
    w.BetPage()->btnFsDaiGou->click();
    // Without this check, a confirmation that was not shown would silently skip the expectations
    // inside the script.
    EXPECT_TRUE(checked);
    // The entry must be released again once the purchase is over, and the job with it.
    EXPECT_TRUE(w.Action("actFsDaiGou")->isEnabled());
    EXPECT_FALSE(dv::TJobScope::Running());
    ASSERT_EQ(service().purchases().size(), 1);
    const dvtest::Purchase p = service().purchases()[0];
    // The service receives " - " between front and back numbers where the window shows " + ".
    EXPECT_EQ(p.fileorcode, "01 02 03 04 05 06 - 01 02");
    EXPECT_EQ(p.zhushu, 6);
    EXPECT_EQ(p.beishu, 2);
    EXPECT_EQ(p.allmoney, 24);
    EXPECT_EQ(p.expect, CurIssue);
    // The balance is asked again after the purchase.
    EXPECT_EQ(status(w)->text(), QString::fromUtf8("tester 余额：￥99.45"));
    // 123.45 - 24.00 = 99.45, held as 994500 ten-thousandths.
    EXPECT_EQ(w.Context().CurUser.UserMoney, 994500);
}

TEST_F(MainPurchase, CompoundPurchaseRefusesBadTextsAMultipleOfZeroAndTooManyBets) {
    settings();
    // Lowers the limit so that a small text can exceed it: ten front numbers give 252 ways to
    // choose five, well over 100.
    writeServiceConfig("MaxBuyBets=100\r\n");
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    logIn(w, "tester", 77, "secret");
    int confirmations = 0;
    auto count = [&confirmations](QDialog* d) {
        ++confirmations;
        auto* c = qobject_cast<dv::TfrmBuyConfirm2*>(d);
        EXPECT_NE(c, nullptr);
        if (c) {
            // Three back numbers give 3 pairs, and with no front numbers each pair counts as one
            // bet.
            EXPECT_EQ(c->lblChipCount->text(), "3") << "a back-only text: every pair";
        }
        return int(QDialog::Rejected);
    };
    struct Case {
        const char* text;
        const char* multiple;
        const char* message;  // nullptr: the confirmation is shown
    };
    const Case cases[] = {
        {"01 02 03 04 + 01 02", "1", "您选择的投注号码格式不正确，请您重新选择！"},
        {"01 02 03 04 05 06 + 01", "1", "您选择的投注号码格式不正确，请您重新选择！"},
        {"01 02 03 04 05 + 01 02", "0", "对不起，投注倍数必须大于0，请重新选择投注倍数！"},
        {"01 02 03 04 05 06 07 08 09 10 + 01 02", "1", "对不起，一次代购最多只能提交 100 注，请分批提交！"},
        {" + 01 02 03", "1", nullptr},
        {" + 01 13", "1", "您选择的投注号码格式不正确，请您重新选择！"},
    };
    for (const Case& c : cases) {
        // Empties the log, so that texts() holds this case's messages and no others.
        dv::TModalSeam::ClearLog();
        confirmations = 0;
        // A script is queued only where the confirmation is expected. An unused one would be left
        // over for a later case.
        if (!c.message) modal.onDialog(count);
        // The return value is not checked here, since several of these texts are meant to be bad.
        w.BetPage()->SetCompoundText(QString::fromLatin1(c.text));
        w.BetPage()->cbxChipMul2->setCurrentText(QString::fromLatin1(c.multiple));
        w.RunAction("actFsDaiGou");
        if (c.message) {
            EXPECT_EQ(modal.texts(), QStringList{QString::fromUtf8(c.message)}) << c.text;
            EXPECT_EQ(confirmations, 0) << c.text;
        } else {
            EXPECT_EQ(confirmations, 1) << c.text;
        }
    }
    // Neither a refusal nor a cancelled confirmation may reach the service.
    EXPECT_TRUE(service().calls().isEmpty());
}

TEST_F(MainPurchase, FailedBalanceQueryKeepsTheOldBalanceAndSaysWhy) {
    settings();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    logIn(w, "tester", 77, "secret");
    w.RefreshBalance();
    EXPECT_EQ(status(w)->text(), QString::fromUtf8("tester 余额：￥123.45"));
    // Adding the same member again gives it a new balance, this time with a currency sign and a
    // thousands separator: "￥1,234.50" is read as 12345000.
    service().addMember("tester", "secret", 77, QString::fromUtf8("￥1,234.50"));
    w.RefreshBalance();
    EXPECT_EQ(w.Context().CurUser.UserMoney, 12345000) << "after the sign, without the thousands separator";
    // Two kinds of bad answer, a forged one and an empty one. Both must leave the amount and the
    // status text alone and give exactly one message.
    for (auto how : {dvtest::PurchaseService::Misbehave::Forged, dvtest::PurchaseService::Misbehave::Empty}) {
        service().misbehave("8224", how);
        dv::TModalSeam::ClearLog();
        w.RefreshBalance();
        EXPECT_EQ(w.Context().CurUser.UserMoney, 12345000);
        EXPECT_EQ(status(w)->text(), QString::fromUtf8("tester 余额：￥1234.50"));
        ASSERT_EQ(modal.texts().size(), 1);
        // Only the beginning is compared, because the reason after it may differ from one failure
        // to the next.
        EXPECT_TRUE(modal.texts()[0].startsWith(QString::fromUtf8("查询帐户余额失败："))) << modal.texts()[0].toStdString();
    }
    // The service answers properly again, so the next failure can come only from the text "n/a".
    service().misbehave("8224", dvtest::PurchaseService::Misbehave::None);
    service().addMember("tester", "secret", 77, "n/a");
    dv::TModalSeam::ClearLog();
    w.RefreshBalance();
    EXPECT_EQ(w.Context().CurUser.UserMoney, 12345000) << "an answer that is not an amount changes nothing";
    EXPECT_EQ(modal.texts().size(), 1);
}

TEST_F(MainPurchase, ResultListGoesToTheRunningClientOrStartsItOrOffersTheDownload) {
    settings();
    const QString machine = home_ + "/machine.ini";
    // Points the lookup of the installed client at a file of the test. It does not exist at first,
    // so the result does not depend on what the computer has installed.
    qputenv("DEDIVANTIRO_MACHINE_INI", machine.toUtf8());
    QFile::remove(machine);
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    // An empty result: the group-buying page instead (here: its login, cancelled).
    modal.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    w.RunAction("actBuyOnline");
    EXPECT_TRUE(opened_.isEmpty());
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Dialog);

    // Two records; the same texts must appear in the hand-off file, one to a line with CRLF.
    w.Context().ResultStream->SetChipTexts({"01 02 03 04 05 + 01 02", "05 06 07 08 09 10 + 03 04"}, 7);
    const QString file = TfrmMain::BuyChipFile();
    EXPECT_EQ(file, home_ + "/TempChip.dat");
    const QByteArray lines = "01 02 03 04 05 + 01 02\r\n05 06 07 08 09 10 + 03 04\r\n";

    // A running client takes the bets, and the window steps aside.
    const QString sock = home_ + "/client.sock";
    dv::TBuyClient::SetServerName(sock);
    {
        dvtest::ClientStandIn client(sock, 2);
        w.RunAction("actBuyOnline");
        EXPECT_EQ(dv::TTextFile::ReadBytes(file), lines);
        ASSERT_EQ(client.messages().size(), 1);
        const QByteArray m = client.messages()[0];
        // The message begins with the sender's process number in little-endian order, followed by
        // four zero bytes. The text starts at byte 12.
        EXPECT_EQ(qFromLittleEndian<quint32>(m.constData()), quint32(QCoreApplication::applicationPid()));
        EXPECT_EQ(qFromLittleEndian<quint32>(m.constData() + 4), 0u);
        EXPECT_EQ(m.mid(12), dv::TBuyClient::CopyDataText(23529, CurIssue, file));
        EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMinimized));
        // Brings the window back up, so that the later check for "not minimized" tells something
        // about the second hand-off.
        w.showNormal();
    }
    // A client that does not take them, or none at all: the installed program is started.
    const QString log = home_ + "/client-args.txt";
    // The started program writes this file, so an old one has to go: the wait below takes its
    // existence as the sign of the start.
    QFile::remove(log);
    qputenv("DVTEST_UPDATER_LOG", log.toUtf8());
    dv::TTextFile::WriteGbk(machine, QStringLiteral("[software\\vodev]\r\npath=%1\r\n").arg(DV_TEST_UPDATER));
    {
        dvtest::ClientStandIn client(sock, 0);
        w.RunAction("actBuyOnline");
        // The running client is asked first even though it takes nothing; the installed program is
        // only the second choice.
        EXPECT_EQ(client.messages().size(), 1);
    }
    // The program runs as a process of its own, so the test polls for its file and gives up after
    // 5 s.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(log) && clock.elapsed() < 5000) QThread::msleep(20);
    // One argument to a line: the lottery's number, the current issue and the path of the bet
    // file.
    EXPECT_EQ(dv::TTextFile::ReadBytes(log), "23529\n" + CurIssue.toLatin1() + "\n" + file.toUtf8() + "\n");
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));

    // Registered but not there: the download is offered.
    dv::TTextFile::WriteGbk(machine, QStringLiteral("[software\\vodev]\r\npath=%1/none/client\r\n").arg(home_));
    dv::TModalSeam::ClearLog();
    modal.answer(QMessageBox::Yes);
    w.RunAction("actBuyOnline");
    EXPECT_EQ(modal.texts(), QStringList{QString::fromUtf8("您没有安装《zuvuruvov》程序，要立即下载安装吗？")});
    // The list was empty until here, so this also shows that neither hand-off before it opened a
    // web page.
    EXPECT_EQ(opened_, QStringList{w.Context().ServerRoot + "down/cpdg/downcpdg.asp?lotid=23529"});
    // Environment variables belong to the whole process and would otherwise reach the tests that
    // follow.
    qunsetenv("DVTEST_UPDATER_LOG");
    qunsetenv("DEDIVANTIRO_MACHINE_INI");
}

TEST_F(MainPurchase, SingleBetPurchaseSplitsTheResultAndSendsEveryBet) {
    settings();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    logIn(w, "tester", 77, "secret");
    // Without bets: the empty-result warning, nothing else.
    w.RunAction("actDsDaiGou");
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning);

    // The first record stands for 6 bets (five out of six front numbers) and the second for one: 7
    // in all, or 14.00 at 2.00 a bet.
    w.Context().ResultStream->SetChipTexts({"01 02 03 04 05 06 + 01 02", "07 08 09 10 11 + 03 04"}, 7);
    modal.onDialog([](QDialog* d) {
        auto* c = qobject_cast<dv::TfrmBuyConfirm2*>(d);
        if (!c) return int(QDialog::Rejected);
        EXPECT_EQ(c->lblChipCount->text(), "7");
        EXPECT_EQ(c->lblMoney->text(), "14.00");
        return int(QDialog::Rejected);
    });
    dv::TModalSeam::ClearLog();
    w.RunAction("actDsDaiGou");
    // The split is made on the result itself before the confirmation, so the 7 single records stay
    // although the purchase is cancelled.
    EXPECT_EQ(w.Context().ResultStream->RecordCount, 7) << "the compound record was split into single bets";
    ASSERT_FALSE(modal.requests().isEmpty());
    // Other messages may come before it, but the last thing shown has to be the confirmation.
    EXPECT_EQ(modal.requests().last().kind, dv::ModalKind::Dialog);
    EXPECT_TRUE(service().calls().isEmpty());
}
