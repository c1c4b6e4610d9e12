// The software update against a stand-in server: the check, its outcomes in both modes, the
// offer window and the hand-off to the updater (a stand-in program that records its arguments).
#include "dv_online_fixture.h"
#include "dv_sign_fixture.h"

#include "Tfrm_UpdateInfo.h"
#include "unt_CodeSign.h"
#include "unt_ProgressSink.h"
#include "unt_SoftUpdate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

using namespace dv;
using dvtest::HttpAnswer;
using dvtest::TestServer;
namespace pages = dvtest::pages;

namespace {

// Wires one TSoftUpdate to a local server and a test signer. Ending the program is replaced by a
// hook that only counts, and the updater is a small program whose bytes are either served for
// download or written to disk with a signature.
class SoftUpdate : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Puts the test signer into the configuration, so that signatures made by signer_ are the
        // ones the update accepts.
        signer_.installInto(configFile_);
        log_ = workFile("updater-args.txt");
        // The started updater inherits the environment and learns from this variable where to
        // write its arguments.
        qputenv("DVTEST_UPDATER_LOG", log_.toUtf8());
        updater_ = TTextFile::ReadBytes(QStringLiteral(DV_TEST_UPDATER));
        ASSERT_FALSE(updater_.isEmpty());
        // The updater, its signature and the pending hand-off are not tied to one object and would
        // outlast a test. Leftovers could make a download look unnecessary.
        QFile::remove(TSoftUpdate::UpdaterFile());
        QFile::remove(TCodeSign::SignatureFile(TSoftUpdate::UpdaterFile()));
        TSoftUpdate::ClearPendingUpdater();
        soft_.SetServer([this] { return srv_.root(); }, [] { return true; });
        // The answer of this hook decides whether the hand-off is set up. False plays a user who
        // kept the program open.
        soft_.SetTerminate([this] {
            ++terminated_;
            return terminateAnswer_;
        });
    }
    void TearDown() override {
        // The pending updater is static, so without this the next test could start with one.
        TSoftUpdate::ClearPendingUpdater();
        qunsetenv("DVTEST_UPDATER_LOG");
        OnlineTest::TearDown();
    }
    // Runs one check to its end.
    void check(bool manual) {
        // The connection is made before the check starts, so an early end is not missed. ctx is
        // its receiver and ends with this function, so a later Finished cannot write to the dead
        // flag.
        bool done = false;
        QObject ctx;
        QObject::connect(&soft_, &TSoftUpdate::Finished, &ctx, [&] { done = true; });
        soft_.Check(manual);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }
    void offer(const QByteArray& answer) { srv_.on(pages::SoftUpgrade, HttpAnswer::Text(answer)); }
    void serveUpdater(const QByteArray& signature) {
        // The signature is served at the program's address with ".sig" added. Passing it in lets a
        // test offer one that does not fit the bytes.
        srv_.on(pages::SoftUpdateExe, HttpAnswer::Text(updater_));
        srv_.on(QByteArray(pages::SoftUpdateExe) + ".sig", HttpAnswer::Text(signature));
    }
    void installUpdater() {
        TTextFile::WriteBytes(TSoftUpdate::UpdaterFile(), updater_);
        // A freshly written file is normally not executable, so the owner's right is added or the
        // hand-off could not start it.
        QFile::setPermissions(TSoftUpdate::UpdaterFile(), QFile::permissions(TSoftUpdate::UpdaterFile()) | QFile::ExeOwner);
        TTextFile::WriteBytes(TCodeSign::SignatureFile(TSoftUpdate::UpdaterFile()), signer_.sign(updater_));
    }
    QStringList updaterArgs() {
        // The updater runs as a process of its own, so its log appears some time after the start.
        // If none comes within 5 s the list is empty and the comparison fails.
        if (!QTest::qWaitFor([&] { return QFile::exists(log_); }, 5000)) return {};
        return TTextFile::FromGbk(readAll(log_)).split('\n', Qt::SkipEmptyParts);
    }

    dvtest::TestSigner signer_;
    TestServer srv_;
    TSoftUpdate soft_;
    QByteArray updater_;
    QString log_;
    // Number of times the update asked the program to end.
    int terminated_ = 0;
    bool terminateAnswer_ = true;
};

TEST(SoftUpgradeAnswer, PairsAreSplitAtSemicolonsAndTheFirstOfAKeyCounts) {
    // Keys match in any letter case and blanks around keys and values are dropped, while the blank
    // inside the address stays. RESULT gives 1, and the later result=0 is ignored because the
    // first one counts.
    const TSoftUpgradeAnswer a = TSoftUpgradeAnswer::Parse(
        " RESULT = 1 ;Ver=1.20;url=http://dl.example/a b.exe;msg=;Info= http://dl.example/n.txt ;result=0;LogUrl=x");
    EXPECT_EQ(a.Result, "1");
    EXPECT_EQ(a.Ver, "1.20");
    EXPECT_EQ(a.Url, "http://dl.example/a b.exe");
    EXPECT_EQ(a.Msg, "");
    EXPECT_EQ(a.Info, "http://dl.example/n.txt");
    // A key that is absent leaves its field empty, which the check treats as a failure.
    EXPECT_TRUE(TSoftUpgradeAnswer::Parse("ver=2.0").Result.isEmpty());
}

TEST(SoftUpdater, BlanksOfThePathTheAddressAndTheNameBecomeQuestionMarks) {
    // The four arguments are the program's path, the download address, the program's name taken
    // from the end of the path, and "1".
    EXPECT_EQ(TSoftUpdate::UpdaterArguments("/home/a user/my programs/dediVantiro", "http://dl.example/new setup.exe"),
              (QStringList{"/home/a?user/my?programs/dediVantiro", "http://dl.example/new?setup.exe", "dediVantiro", "1"}));
}

TEST_F(SoftUpdate, OutcomesWithoutAnOfferSpeakOnlyWhenAskedFor) {
    const QString failed = TSoftUpdate::FailText();
    // The manual column lists the messages of a check the user started. The automatic check must
    // show none for any of these answers.
    struct Case {
        HttpAnswer answer;
        QStringList manual;
    } cases[] = {
        {HttpAnswer::Text(gbk(QStringLiteral("result=0;msg=您使用的已是最新版本"))), {QStringLiteral("您使用的已是最新版本")}},
        {HttpAnswer::Text("result=0"), {QStringLiteral("对不起，在线升级失败！")}},
        {HttpAnswer::Text("ver=2.0;url=http://dl.example/a.exe"), {failed}},
        {HttpAnswer::Text("result="), {failed}},
        // No answer or a server error: a check the user asked for says it failed.
        {HttpAnswer::Text(""), {failed}},
        {HttpAnswer::Text("result=1", 500), {failed}},
    };
    for (const Case& c : cases) {
        srv_.on(pages::SoftUpgrade, c.answer);
        for (bool manual : {true, false}) {
            // A new recorder for every run, so that the texts of the manual check are not counted
            // for the automatic one.
            dvtest::ScriptedModal modal;
            check(manual);
            EXPECT_EQ(modal.texts(), manual ? c.manual : QStringList()) << c.answer.body.constData() << manual;
        }
    }
    ASSERT_FALSE(srv_.requestsTo(pages::SoftUpgrade).isEmpty());
    EXPECT_EQ(srv_.requestsTo(pages::SoftUpgrade).at(0).query, "softid=89&ver=1.13&IsBeta=0");

    // Offline: the automatic check stays silent, the manual one asks first.
    connected_ = false;
    // Empties the log, so that the check for no requests below covers only the offline part.
    srv_.clearLog();
    dvtest::ScriptedModal modal;
    check(false);
    EXPECT_TRUE(modal.texts().isEmpty());
    // Answering No ends the check after the question, without a failure message and without a
    // request.
    modal.answer(QMessageBox::No);
    check(true);
    EXPECT_EQ(modal.texts(), QStringList{TSoftUpdate::OfflineQuestion()});
    EXPECT_TRUE(srv_.requests().isEmpty());

    // Continuing offline, or a server that does not answer in time: the same failure, no hang.
    {
        dvtest::ScriptedModal going;
        going.answer(QMessageBox::Yes);
        check(true);
        EXPECT_EQ(going.texts(), (QStringList{TSoftUpdate::OfflineQuestion(), failed}));
    }
    connected_ = true;
    HttpAnswer slow = HttpAnswer::Text("result=1");
    // The answer takes 3000 ms but the update waits only 200, so the check gives up first and
    // reports the same failure as an unreachable server.
    slow.delayMs = 3000;
    srv_.on(pages::SoftUpgrade, slow);
    soft_.SetWaitMs(200);
    for (bool manual : {true, false}) {
        dvtest::ScriptedModal waiting;
        check(manual);
        EXPECT_EQ(waiting.texts(), manual ? QStringList{failed} : QStringList()) << manual;
    }
}

TEST_F(SoftUpdate, TheOfferShowsItsNotesAndAForcedOneCannotBeCancelled) {
    srv_.on("/notes.txt", HttpAnswer::Text(gbk(QStringLiteral("1. 新增开奖数据自动更新\r\n2. 修正若干问题"))));
    // Result 9 is the forced offer and disables Cancel, while 1 and 2 can be declined. Notes that
    // cannot be loaded are replaced by a text and do not stop the offer.
    struct Case {
        const char* result;
        const char* notes;
        bool cancelEnabled;
        QString memo;
    } cases[] = {
        {"9", "notes.txt", false, QStringLiteral("1. 新增开奖数据自动更新\r\n2. 修正若干问题")},
        {"1", "notes.txt", true, QStringLiteral("1. 新增开奖数据自动更新\r\n2. 修正若干问题")},
        {"2", "missing.txt", true, QStringLiteral("更新说明下载失败。")},
    };
    for (const Case& c : cases) {
        offer(QStringLiteral("result=%1;ver=1.20;url=http://dl.example/a.exe;Info=%2%3")
                  .arg(c.result, srv_.root(), c.notes)
                  .toLatin1());
        dvtest::ScriptedModal modal;
        // Starts at -1, so a dialog that never opened cannot pass the later comparison with 0.
        int loopLevel = -1;
        modal.onDialog([&](QDialog* d) {
            auto* f = qobject_cast<Tfrm_UpdateInfo*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return int(Tfrm_UpdateInfo::kCancel);
            loopLevel = QThread::currentThread()->loopLevel();
            f->show();
            // The notes load after the window is shown, so the memo may only be read once they are
            // done.
            EXPECT_TRUE(QTest::qWaitFor([f] { return f->NotesDone(); }, 5000));
            EXPECT_EQ(f->size(), QSize(494, 379));
            EXPECT_EQ(f->lblCaption->text(), QStringLiteral("dediVantiro更新说明"));
            EXPECT_EQ(f->lblVersion->text(), QStringLiteral("目前的最新版本是 V1.20, 您是否需要立即升级？\r\n\r\n"
                                                            "注意：软件升级前会自动关闭当前软件。"));
            // QPlainTextEdit returns lines separated by a single line feed, so the expected text
            // is converted first.
            EXPECT_EQ(f->memNotes->toPlainText(), QString(c.memo).replace("\r\n", "\n")) << c.result;
            EXPECT_EQ(f->btnCancel->isEnabled(), c.cancelEnabled) << c.result;
            // Escape reaches a dialog through the virtual reject. For a forced offer it must have
            // no effect, so the result stays 0; otherwise it means Cancel.
            static_cast<QDialog*>(f)->reject(); // Escape
            EXPECT_EQ(f->result(), c.cancelEnabled ? Tfrm_UpdateInfo::kCancel : 0) << c.result;
            if (c.result[0] == '9') dvtest::grabToPng(f, "frm_UpdateInfo");
            f->hide();
            return int(Tfrm_UpdateInfo::kCancel);
        });
        check(false);
        // The offer appears although the check was automatic; only the messages without an offer
        // are held back.
        EXPECT_EQ(modal.texts(), QStringList{"frm_UpdateInfo"});
        // The offer comes from the event loop: no wait loop of the check runs below it.
        EXPECT_EQ(loopLevel, 0);
        EXPECT_EQ(terminated_, 0);
    }
}

TEST_F(SoftUpdate, AnAnswerArrivingDuringALongJobWaitsForTheJobsEnd) {
    offer("result=1;ver=1.20;url=http://dl.example/a.exe;Info=");
    dvtest::ScriptedModal modal;
    bool offered = false;
    modal.onDialog([&](QDialog*) {
        offered = true;
        return Tfrm_UpdateInfo::kUpdate;
    });
    // The scope stands for a running job. It sits in a pointer so that the test can end it at a
    // chosen moment.
    auto job = std::make_unique<TJobScope>();
    // Started directly and not through check(), which would wait for an end that cannot come while
    // the job lasts.
    soft_.Check(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !srv_.requestsTo(pages::SoftUpgrade).isEmpty(); }, 5000));
    // The request has arrived by now, and the extra time lets the answer come in and be processed.
    // An update that ignored the job would show its offer here.
    QTest::qWait(300);
    EXPECT_FALSE(offered);
    EXPECT_EQ(terminated_, 0);
    job.reset();
    // The check counts as running until the postponed offer has been dealt with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !soft_.IsChecking(); }, 5000));
    EXPECT_TRUE(offered);
}

TEST_F(SoftUpdate, AcceptedOfferHandsOverToTheCheckedUpdaterAfterTheEnd) {
    // A valid updater with its signature is already in place, so no download should take place.
    // The check for requests to SoftUpdateExe below confirms that.
    installUpdater();
    offer("result=1;ver=1.20;url=http://dl.example/new setup.exe;Info=");
    dvtest::ScriptedModal modal;
    modal.onDialog([](QDialog*) { return Tfrm_UpdateInfo::kUpdate; });
    // The check only starts: nothing is shown before the answer arrives.
    soft_.Check(false);
    EXPECT_TRUE(soft_.IsChecking());
    EXPECT_TRUE(modal.texts().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !soft_.IsChecking(); }, 5000));

    EXPECT_EQ(terminated_, 1);
    ASSERT_TRUE(TSoftUpdate::HasPendingUpdater());
    // Accepting only notes the hand-off. The process is started by StartPendingUpdater, which
    // belongs after the end of the program.
    EXPECT_FALSE(QFile::exists(log_)) << "started before the program ended";
    EXPECT_TRUE(srv_.requestsTo(pages::SoftUpdateExe).isEmpty());
    ASSERT_TRUE(TSoftUpdate::StartPendingUpdater());
    EXPECT_EQ(updaterArgs(), TSoftUpdate::UpdaterArguments(QCoreApplication::applicationFilePath(),
                                                           "http://dl.example/new setup.exe"));
    EXPECT_EQ(updaterArgs().value(1), "http://dl.example/new?setup.exe");
    EXPECT_FALSE(TSoftUpdate::StartPendingUpdater()) << "one hand-off per accepted offer";

    // A window that stays open (the user kept the program) sets nothing up.
    terminateAnswer_ = false;
    modal.onDialog([](QDialog*) { return Tfrm_UpdateInfo::kUpdate; });
    check(true);
    // The program was asked a second time to end, but the hook answered false, so nothing may stay
    // pending.
    EXPECT_EQ(terminated_, 2);
    EXPECT_FALSE(TSoftUpdate::HasPendingUpdater());
}

TEST_F(SoftUpdate, AMissingOrChangedUpdaterIsFetchedAndStartedOnlyWithAValidSignature) {
    offer("result=9;ver=1.20;url=http://dl.example/a.exe;Info=");
    dvtest::ScriptedModal modal;

    // A wrong signature: refused with a message, deleted, never started.
    serveUpdater(signer_.sign("something else"));
    modal.onDialog([](QDialog*) { return Tfrm_UpdateInfo::kUpdate; });
    check(false);
    EXPECT_EQ(srv_.requestsTo(pages::SoftUpdateExe).size(), 1);
    // Entry 0 is the offer window and entry 1 the refusal, which is shown even for an automatic
    // check.
    EXPECT_EQ(modal.texts().value(1), TCodeSign::RefusedText("SoftUpdate.exe", QStringLiteral("签名不符")));
    EXPECT_FALSE(QFile::exists(TSoftUpdate::UpdaterFile()));
    // The download's temporary files must be gone too, not only the final one.
    EXPECT_TRUE(QDir(TAppPath::ProgramFolder()).entryList({"~SoftUpdate*"}).isEmpty());
    // The updater is checked before the program is asked to end, so a refused one leaves the
    // user's program running.
    EXPECT_EQ(terminated_, 0);
    EXPECT_FALSE(TSoftUpdate::HasPendingUpdater());

    // An updater changed since it was checked counts as missing; the signed one replaces it.
    installUpdater();
    // Only the program is overwritten. The signature file from installUpdater stays and no longer
    // fits, which must lead to a new download.
    TTextFile::WriteBytes(TSoftUpdate::UpdaterFile(), "#!/bin/sh\necho tampered\n");
    serveUpdater(signer_.sign(updater_));
    srv_.clearLog();
    modal.onDialog([](QDialog*) { return Tfrm_UpdateInfo::kUpdate; });
    check(false);
    EXPECT_EQ(srv_.requestsTo(QByteArray(pages::SoftUpdateExe) + ".sig").size(), 1);
    // The changed file was replaced by the served bytes, and only then was the program asked to
    // end.
    EXPECT_EQ(readAll(TSoftUpdate::UpdaterFile()), updater_);
    EXPECT_EQ(terminated_, 1);
    ASSERT_TRUE(TSoftUpdate::StartPendingUpdater());
    EXPECT_EQ(updaterArgs().value(2), "dediVantiro");
}

} // namespace
