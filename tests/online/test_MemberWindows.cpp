// Member login and sign-up windows against the loopback purchase service: the login's checks and
// answers, the remembered login, the soft keyboard, the sign-up's key filters, length rules (GBK
// bytes) and problem list, and a sign-up end to end.
#include "TfrmLogin.h"
#include "TfrmNewUser.h"
#include "dv_purchase_fixture.h"
#include "unt_RememberedLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Each test starts with one known member and without a stored login or its key, so what an earlier
// test remembered cannot fill the fields of the next.
class MemberWindows : public dvtest::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        service().addMember("tester", "secret", 77, "123.45");
        QFile::remove(TRememberedLogin::FileName());
        QFile::remove(TRememberedLogin::KeyFileName());
    }
    static void typeLogin(TfrmLogin& w, const QString& name, const QString& pw, const QString& code) {
        w.edtUserName->setText(name);
        w.edtPassword->setText(pw);
        w.edtCheckCode->setText(code);
    }
    // A sign-up with every field right.
    void fillSignUp(TfrmNewUser& w, const QString& name) {
        // The window must be up and its captcha loaded before this is called, because the last
        // line reads the newest captcha from the service. Tests then spoil a single field and know
        // that the problem found is due to it.
        w.edtUserName->setText(name);
        w.edtPassword->setText("pw1234");
        w.edtPassword2->setText("pw1234");
        w.edtRealName->setText(QString::fromUtf8("张小明"));
        w.edtIdentity->setText("110101199001011234");
        w.edtMobile->setText("13800000000");
        w.edtEmail->setText("a@b.cn");
        // The second entry of the list, which the end-to-end test expects to be sent as the
        // province.
        w.cbxProvince->setCurrentIndex(1);
        w.chkAccept->setChecked(true);
        w.chkAge18->setChecked(true);
        w.edtCheckCode->setText(service().lastCaptcha());
    }
    // Catches the message boxes of the whole test. Tests with several steps empty the log in
    // between, so that each step is compared with its own boxes.
    dvtest::ScriptedModal modal_;
};

// Shown as the user sees it: the captcha arrives once the window is up.
void showSignUp(TfrmNewUser& w) {
    // Shows the window and handles events until the captcha picture is there, for 3 seconds at
    // most. It gives up without an error, so a test that depends on the picture has to check it.
    w.show();
    QElapsedTimer clock;
    clock.start();
    while (w.imgCheckCode->pixmap().isNull() && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Only the owner may read or write: no bit for the group or others.
bool ownerOnly(const QString& path) {
    const auto p = QFile::permissions(path);
    // In Qt's permission bits the group and the others take the two lowest hex digits, hence the
    // mask 0x00FF. The owner must have read and write but not execute.
    return (p & (QFileDevice::ReadOwner | QFileDevice::WriteOwner)) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && (int(p) & 0x00FF) == 0 && !(p & QFileDevice::ExeOwner);
}

} // namespace

TEST(MemberLoginAnswer, IsReadIntoTheMember) {
    dvtest::ScriptedModal modal;
    // The blanks around 77 are ignored, and the money is kept in ten-thousandths: 123.45 becomes
    // 1234500.
    TCurUserInfo u = TfrmLogin::ParseLoginAnswer(
        QString::fromUtf8("Result=True;UserID= 77 ;UserName=张三;ErrorMsg=登录成功;usermoney=123.45"), true);
    EXPECT_TRUE(u.LoggedIn);
    EXPECT_EQ(u.UserID, 77);
    EXPECT_EQ(u.UserName, QString::fromUtf8("张三"));
    EXPECT_EQ(u.UserMoney, 1234500);
    // An id or amount that cannot be read becomes 0 and does not undo the login; Result alone
    // decides that.
    u = TfrmLogin::ParseLoginAnswer("Result=True;UserID=;UserName=a;ErrorMsg=;usermoney=n/a", true);
    EXPECT_TRUE(u.LoggedIn);
    EXPECT_EQ(u.UserID, 0);
    EXPECT_EQ(u.UserMoney, 0);
    EXPECT_TRUE(modal.texts().isEmpty());

    // The service's own text is shown if it explains the refusal. A refusal whose text claims
    // success gets the general network message instead. The third row shows that "true" in lower
    // case is not accepted as success.
    const std::pair<const char*, const char*> refused[] = {
        {"Result=False;UserID=;UserName=a;ErrorMsg=用户名或密码错误;usermoney=0", "用户名或密码错误"},
        {"Result=False;UserID=;UserName=a;ErrorMsg=登录成功;usermoney=0", "登录失败，请检查网络是否连接"},
        {"Result=true;UserID=1;UserName=a;ErrorMsg=;usermoney=5", "登录失败，请检查网络是否连接"},
    };
    for (const auto& c : refused) {
        dv::TModalSeam::ClearLog();
        u = TfrmLogin::ParseLoginAnswer(QString::fromUtf8(c.first), true);
        EXPECT_FALSE(u.LoggedIn) << c.first;
        // The answers may carry an amount, as the 5 in the third row, but a refused login must not
        // take it over.
        EXPECT_EQ(u.UserMoney, 0);
        EXPECT_EQ(modal.texts(), QStringList{QString::fromUtf8(c.second)}) << c.first;
    }
}

TEST(MemberMoney, DecimalTextsBecomeExactUnits) {
    // One unit is 0.0001. So 0.00005 is half a unit and rounds up to 1, while 0.00004 rounds to 0
    // and is still valid. Group commas, exponents, letters and a number too large for 64 bits are
    // refused with 0 and false.
    const std::tuple<const char*, qint64, bool> cases[] = {
        {"123.45", 1234500, true}, {"0", 0, true},          {" 7 ", 70000, true},     {"-0.5", -5000, true},
        {"0.00005", 1, true},      {"0.00004", 0, true},    {"12.", 120000, true},    {".5", 5000, true},
        {"1,000", 0, false},       {"abc", 0, false},       {"", 0, false},           {"1e3", 0, false},
        {"99999999999999999999", 0, false},
    };
    for (const auto& [text, units, ok] : cases) {
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails.
        bool got = !ok;
        EXPECT_EQ(unt_daigou::MoneyUnits(QString::fromLatin1(text), &got), units) << text;
        EXPECT_EQ(got, ok) << text;
    }
    EXPECT_EQ(unt_daigou::MoneyText(1234500), "123.45");
    // 123.455 is rounded at the half to 123.46.
    EXPECT_EQ(unt_daigou::MoneyText(1234550), "123.46");
    EXPECT_EQ(unt_daigou::MoneyText(-20000), "-2.00");
    // -0.004 rounds to zero and must lose its minus sign.
    EXPECT_EQ(unt_daigou::MoneyText(-40), "0.00");
    // The second argument is the number of decimals. The amount is 6000000000, more than 32 bits
    // can hold.
    EXPECT_EQ(unt_daigou::MoneyText(qint64(3000000000) * 10000 * 2, 0), "6000000000");
}

TEST_F(MemberWindows, LoginChecksItsFieldsThenLogsInWithTheCaptchaShown) {
    TCurUserInfo user;
    TfrmLogin w(user);
    w.show();
    ASSERT_FALSE(w.imgCheckCode->pixmap().isNull()) << "the captcha is shown at once";
    // The starting count for the check further down: warnings about empty fields must not fetch a
    // captcha, a refused login must fetch one.
    const int fetched = service().captchaFetches();

    struct Case {
        const char *name, *pw, *code, *warning;
        // A pointer to member, so each row can name the field that should get the focus;
        // w.*c.focus then picks it from this window.
        QLineEdit* TfrmLogin::*focus;
    };
    const Case cases[] = {
        {" ", "x", "1", "对不起，用户名不能为空！", &TfrmLogin::edtUserName},
        {"tester", "  ", "1", "对不起，用户密码不能为空！", &TfrmLogin::edtPassword},
        {"tester", "x", " ", "对不起，验证码不能为空！", &TfrmLogin::edtCheckCode},
    };
    // Each row leaves one field blank and fills the others. Blanks alone count as empty, for the
    // password too.
    for (const Case& c : cases) {
        dv::TModalSeam::ClearLog();
        typeLogin(w, QString::fromLatin1(c.name), QString::fromLatin1(c.pw), QString::fromLatin1(c.code));
        w.btnLoginClick();
        EXPECT_EQ(modal_.texts(), QStringList{QString::fromUtf8(c.warning)});
        EXPECT_EQ(w.focusWidget(), w.*c.focus) << c.warning;
    }
    // The fields are checked before anything is sent: no login call, 8018, has reached the service
    // yet.
    EXPECT_TRUE(service().callsOf("8018").isEmpty());

    dv::TModalSeam::ClearLog();
    // The blanks around the name are there on purpose; the field must hold the trimmed name
    // afterwards.
    typeLogin(w, " tester ", "wrong", service().lastCaptcha());
    w.btnLoginClick();
    EXPECT_EQ(modal_.texts(), QStringList{QString::fromUtf8("用户名或密码错误")});
    EXPECT_FALSE(user.LoggedIn);
    EXPECT_TRUE(w.isVisible()) << "the window stays";
    EXPECT_EQ(service().captchaFetches(), fetched + 1) << "a new captcha after a failure";
    EXPECT_EQ(w.edtUserName->text(), "tester");

    dv::TModalSeam::ClearLog();
    // The captcha has to be read again here, since the refused login replaced the one used before.
    typeLogin(w, "tester", "secret", service().lastCaptcha());
    w.btnLoginClick();
    EXPECT_TRUE(modal_.texts().isEmpty()) << modal_.texts().join('|').toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(user.LoggedIn);
    EXPECT_EQ(user.UserID, 77);
    EXPECT_EQ(user.UserName, "tester");
    EXPECT_EQ(user.UserMoney, 1234500);
    // The user record gets a digest of the password, while the call checked below carries the
    // password as typed.
    EXPECT_EQ(user.PasswordDigest, "5eb65d433a752f20d1da4eb86c784c8a");
    const auto logins = service().callsOf("8018");
    // Two calls, the refused one and this one. The check stops the test if there are fewer, as the
    // next lines read the second.
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins[1].param("password"), "secret");
    EXPECT_EQ(logins[1].param("softid"), "89");
    // Not remembered: the name is kept, no password.
    const TRememberedLogin::TData mem = TRememberedLogin::Load();
    EXPECT_FALSE(mem.RecPswd);
    EXPECT_EQ(mem.LastUser, "tester");
    EXPECT_TRUE(mem.Password.isEmpty());
    EXPECT_EQ(TfrmLogin::GetLastUser(), "tester");
    dvtest::grabToPng(&w, "member_login");
}

TEST_F(MemberWindows, RememberedLoginIsPrivateEncipheredAndUsedUntilANewPasswordIsTyped) {
    {
        // First visit: nothing is stored, the box is ticked and the login succeeds. The later
        // blocks each open a new window on what this one left on disk.
        TCurUserInfo user;
        TfrmLogin w(user);
        w.show();
        EXPECT_TRUE(w.edtUserName->text().isEmpty());
        w.chkSavePassword->click();
        // The note must appear at the click, before any password has been entered or stored.
        ASSERT_EQ(modal_.texts(), QStringList{TRememberedLogin::RecoverableNote()}) << "the user is told first";
        EXPECT_TRUE(TRememberedLogin::RecoverableNote().contains(QString::fromUtf8("还原出您的密码")));
        typeLogin(w, "tester", "secret", service().lastCaptcha());
        w.btnLoginClick();
        ASSERT_TRUE(user.LoggedIn);
    }
    const QString file = TRememberedLogin::FileName(), key = TRememberedLogin::KeyFileName();
    EXPECT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << "the user's config folder";
    EXPECT_TRUE(ownerOnly(file)) << std::hex << int(QFile::permissions(file));
    EXPECT_TRUE(ownerOnly(key)) << std::hex << int(QFile::permissions(key));
    const QByteArray stored = dv::TTextFile::ReadBytes(file);
    EXPECT_TRUE(stored.startsWith("[Software\\Marowind\\Vel3Dock]\r\nRecPswd=1\r\nLastUser=tester\r\nUserPswd=1:"));
    // Neither the password itself nor its hex or base64 form may be found in the file, so a mere
    // re-encoding would fail here.
    for (const QByteArray& clear : {QByteArray("secret"), QByteArray("secret").toHex(), QByteArray("secret").toBase64()})
        EXPECT_FALSE(stored.contains(clear)) << clear.toStdString();

    // The next window shows the mask and logs in with the remembered password.
    {
        TCurUserInfo user;
        TfrmLogin w(user);
        w.show();
        EXPECT_TRUE(w.chkSavePassword->isChecked());
        EXPECT_EQ(w.edtUserName->text(), "tester");
        // Eight stars stand for a password of six letters: the mask has a fixed look and is not
        // the password, which GetPassword supplies.
        EXPECT_EQ(w.edtPassword->text(), "********");
        EXPECT_EQ(w.focusWidget(), w.btnLogin);
        EXPECT_EQ(w.GetPassword(), "secret");
        w.edtCheckCode->setText(service().lastCaptcha());
        w.btnLoginClick();
        EXPECT_TRUE(user.LoggedIn);
        EXPECT_EQ(service().callsOf("8018").last().param("password"), "secret");
    }
    // A new password typed over the mask is the one sent.
    {
        TCurUserInfo user;
        TfrmLogin w(user);
        w.show();
        w.edtPassword->selectAll();
        // Real key presses over the selected mask, as a user would type. From then on the field's
        // own text counts and not the stored password.
        QTest::keyClicks(w.edtPassword, "typed");
        w.edtCheckCode->setText(service().lastCaptcha());
        w.btnLoginClick();
        // The login fails because "typed" is the wrong password. Had the stored one been sent, it
        // would have succeeded.
        EXPECT_FALSE(user.LoggedIn);
        EXPECT_EQ(service().callsOf("8018").last().param("password"), "typed");
    }
    // A password sealed under another key (or tampered with) is not remembered at all.
    QFile::remove(key);
    {
        // With the key file gone the stored password can no longer be opened, but the name, which
        // is stored in the clear, stays. The window is not shown here, so its constructor already
        // fills the fields.
        TCurUserInfo user;
        TfrmLogin w(user);
        EXPECT_EQ(w.edtUserName->text(), "tester");
        EXPECT_TRUE(w.edtPassword->text().isEmpty());
    }
    QString out;
    // A round trip with characters outside ASCII. The old key was removed above, so sealing works
    // with a newly made one.
    const QString sealed = TRememberedLogin::Seal(QString::fromUtf8("密码pw"));
    ASSERT_TRUE(TRememberedLogin::Open(sealed, out));
    EXPECT_EQ(out, QString::fromUtf8("密码pw"));
    QString bent = sealed;
    // Changes one character for certain: A becomes B, and anything else becomes A. Open must
    // notice this and refuse, not return a garbled password.
    bent[bent.size() - 3] = bent[bent.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(TRememberedLogin::Open(bent, out));
    EXPECT_FALSE(TRememberedLogin::Open("736563726574", out)) << "a plain scrambled text";
}

TEST_F(MemberWindows, BusyPoolOrDeadServiceIsReportedAndTheWindowStays) {
    TCurUserInfo user;
    TfrmLogin w(user);
    w.show();
    QList<IdgPool> held;
    // Takes ten connections from the pool and keeps them, which leaves none for the login; it must
    // report this instead of waiting.
    for (int i = 0; i < 10; ++i) held << unt_daigou::DgPooler().Acquire();
    typeLogin(w, "tester", "secret", "1234");
    w.btnLoginClick();
    EXPECT_EQ(modal_.texts(), QStringList{QString::fromUtf8("服务器太忙！请稍候再试!")});
    ASSERT_FALSE(modal_.requests().isEmpty());
    EXPECT_EQ(modal_.requests().last().kind, ModalKind::Error);
    EXPECT_FALSE(user.LoggedIn);
    // Given back so that the next part meets the dead service and not the busy pool again, and so
    // that later tests find the pool full.
    for (const IdgPool& c : held) unt_daigou::DgPooler().Release(c);

    writeServiceConfig("", dvtest::TestServer::deadRoot());
    dv::TModalSeam::ClearLog();
    // The captcha loaded before is still on show, so it is fetched again to see the picture
    // cleared when the service does not answer.
    w.LoadCaptcha();
    EXPECT_TRUE(w.imgCheckCode->pixmap().isNull());
    w.btnLoginClick();
    ASSERT_EQ(modal_.texts().size(), 1);
    // The beginning is the window's own wording; the rest depends on the network error and is not
    // compared.
    EXPECT_TRUE(modal_.texts()[0].startsWith(QString::fromUtf8("系统错误[网络连接失败"))) << modal_.texts()[0].toStdString();
}

TEST_F(MemberWindows, SoftKeyboardShufflesShiftsAndTypesThePassword) {
    TCurUserInfo user;
    TfrmLogin w(user);
    w.show();
    ASSERT_EQ(w.Keys.size(), 54);
    EXPECT_EQ(w.Keys.first()->objectName(), "btnKey1");
    EXPECT_EQ(w.Keys.last()->objectName(), "btnKey54");
    // Reads the keys by tooltip, since the button text is not the plain character for "&". A key
    // without a character has an empty face.
    auto faces = [&w] {
        QStringList f;
        for (QPushButton* k : w.Keys) f << k->toolTip();
        return f;
    };
    const QStringList first = faces();
    // 54 keys with 8 blank leave 46 characters. The comparison below sorts both sides, because the
    // order is random while the set of characters is fixed.
    EXPECT_EQ(first.count(QString()), 8);
    QStringList chars = first;
    chars.removeAll(QString());
    chars.sort();
    QStringList expected;
    for (QChar c : TfrmLogin::KeyChars()) expected << QString(c);
    expected.sort();
    EXPECT_EQ(chars, expected);

    const int closedHeight = w.sizeHint().height();
    w.btnSoftKeyClick();
    EXPECT_TRUE(w.pnlSoftKey->isVisible());
    // Opening the keyboard must make the window taller by at least the panel, so that the panel
    // does not squeeze the fields. Closing it has to give the old height back.
    EXPECT_GE(w.sizeHint().height(), closedHeight + w.pnlSoftKey->sizeHint().height());
    EXPECT_NE(faces(), first) << "shown again, the keys are shuffled anew";
    dvtest::grabToPng(&w, "member_login_keyboard");

    const std::pair<QChar, QChar> partners[] = {{'a', 'A'}, {'1', '!'}, {'7', '&'}, {'0', ')'}, {'-', '_'},
                                               {'=', '+'}, {'[', '{'}, {'\\', '|'}, {';', ':'}, {'/', '?'}};
    // The pairing is tested both ways, because Shift is used to go to the upper face and to come
    // back.
    for (const auto& [plain, shifted] : partners) {
        EXPECT_EQ(TfrmLogin::ShiftPartner(plain), shifted) << plain.toLatin1();
        EXPECT_EQ(TfrmLogin::ShiftPartner(shifted), plain) << shifted.toLatin1();
    }
    // Looks a key up by its present face. It must be called again after each Shift, as the faces
    // change, and it gives null when no key has that face.
    auto keyOf = [&w](const QString& face) -> QPushButton* {
        for (QPushButton* k : w.Keys)
            if (k->toolTip() == face) return k;
        return nullptr;
    };
    w.edtPassword->clear();
    keyOf("7")->click();
    // Shift stays on until it is pressed again: both "&" and "Q" are typed in this state, and "q"
    // after the second press.
    w.btnShift->click();
    ASSERT_TRUE(keyOf("&")) << "7 became &";
    EXPECT_EQ(keyOf("&")->text(), "&&") << "shown as itself, not as a mnemonic";
    keyOf("&")->click();
    keyOf("Q")->click();
    w.btnShift->click();
    keyOf("q")->click();
    // Presses one of the blank keys, which must add nothing to the password.
    for (QPushButton* k : w.Keys)
        if (k->toolTip().isEmpty()) {
            k->click();
            break;
        }
    EXPECT_EQ(w.edtPassword->text(), "7&Qq");
    w.btnBackspaceClick();
    EXPECT_EQ(w.edtPassword->text(), "7&Q");
    // Text typed with the soft keys is returned as it stands, with no stored password in its
    // place.
    EXPECT_EQ(w.GetPassword(), "7&Q");

    w.btnSoftKeyClick();
    EXPECT_FALSE(w.pnlSoftKey->isVisible());
    EXPECT_EQ(w.sizeHint().height(), closedHeight);
}

TEST_F(MemberWindows, SignUpNameChecks) {
    service().addMember(QString::fromUtf8("张三"), "x", 5, "0");
    TfrmNewUser w;
    showSignUp(w);
    // A row gives the name, whether it may be used, the box shown for it, and whether the service
    // had to be asked.
    struct Case {
        const char* name;
        bool free;
        const char* message;  // shown with messages on and free names reported
        bool asked;           // the service was asked
    };
    // Length is counted in GBK bytes: "abc" has 3 and is too short, while a name of two Chinese
    // characters has 4 and passes. Two rows are refused as taken without a call, so the window
    // itself knows some names that are not to be had.
    const Case cases[] = {
        {"   ", false, "对不起，您还没有填写用户名！", false},
        {"abc", false, "对不起，用户名不能少于4个字符，请重新输入！", false},
        {"李四", true, "此用户名暂无人注册，您可以尽快使用这个用户名注册！", true},
        {"myvtr1", false, "对不起，该用户名已被注册，请您选择其他用户名注册！", false},
        {"Vantiro9", false, "对不起，该用户名已被注册，请您选择其他用户名注册！", false},
        {"VTR12", true, "此用户名暂无人注册，您可以尽快使用这个用户名注册！", true},
        {"张三", false, "该用户名已被注册", true},
    };
    for (const Case& c : cases) {
        dv::TModalSeam::ClearLog();
        // The log of calls grows through the loop, so the difference for this row is what counts.
        // It is taken before the quiet check further down, which may ask the service again.
        const int before = int(service().callsOf("8225").size());
        w.edtUserName->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(w.CheckName(true, true), c.free) << c.name;
        EXPECT_EQ(modal_.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(int(service().callsOf("8225").size()) - before, c.asked ? 1 : 0) << c.name;
        dv::TModalSeam::ClearLog();
        w.CheckName(false, false);
        EXPECT_TRUE(modal_.texts().isEmpty()) << c.name << " quiet";
    }
    // A refused name stays in the field for the user to correct.
    EXPECT_EQ(w.edtUserName->text(), QString::fromUtf8("张三"));
}

TEST_F(MemberWindows, SignUpKeyFiltersAndLengthsInGbkBytes) {
    TfrmNewUser w;
    showSignUp(w);
    // The blank, "&", "/", ";" and the backslash are swallowed while typing; the letters around
    // them come through.
    QTest::keyClicks(w.edtUserName, "a b&c/d;e\\f");
    EXPECT_EQ(w.edtUserName->text(), "abcdef");
    w.edtEmail->setText("x");  // a change elsewhere cleans a pasted name
    // With its signals blocked the field does not notice the new text, so the forbidden characters
    // stay in for now. The change of the mail field from "x" to "y" must then clean the name.
    w.edtUserName->blockSignals(true);
    w.edtUserName->setText("p/q r");
    w.edtUserName->blockSignals(false);
    w.edtEmail->setText("y");
    EXPECT_EQ(w.edtUserName->text(), "pqr");

    for (QLineEdit* e : {w.edtMobile, w.edtPhone, w.edtFax, w.edtQQ, w.edtIdentity}) {
        e->clear();
        // "a" and "." are dropped, while digits, the hyphen and both cases of X stay. Backspace
        // then removes the 9, which shows that the filter lets editing keys through.
        QTest::keyClicks(e, "1a3-X.x9");
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), "13-Xx") << e->objectName().toStdString();
    }
    // Full-width digits set as text are turned into plain ones.
    w.edtMobile->setText(QString::fromUtf8("１３８－００"));
    EXPECT_EQ(w.edtMobile->text(), "138-00");
    w.edtPhone->setText(QString::fromUtf8("０１０－８"));
    EXPECT_EQ(w.edtPhone->text(), QString::fromUtf8("010－8")) << "the hyphen only in the mobile number";
    w.edtIdentity->setText(QString::fromUtf8("１１０"));
    EXPECT_EQ(w.edtIdentity->text(), "110");

    // The limit is 16 GBK bytes, so nine characters of 2 bytes, 18 in all, are cut to eight.
    w.edtUserName->setText(QString::fromUtf8("一二三四五六七八九"));
    EXPECT_EQ(w.edtUserName->text(), QString::fromUtf8("一二三四五六七八")) << "16 bytes";
    // Two Chinese characters and 17 letters make 21 bytes; one letter has to go to reach the limit
    // of 20.
    w.edtRealName->setText(QString::fromUtf8("欧阳abcdefghijklmnopq"));
    EXPECT_EQ(TfrmNewUser::GbkLength(w.edtRealName->text()), 20);
    w.edtUserName->setText(QString::fromUtf8("a二三四五六七八九"));
    EXPECT_EQ(w.edtUserName->text(), QString::fromUtf8("a二三四五六七八")) << "15 bytes: a ninth character would not fit";

    EXPECT_EQ(w.cbxProvince->count(), 34);
    EXPECT_EQ(w.cbxProvince->itemText(0), QString::fromUtf8("安徽"));
    EXPECT_EQ(w.cbxProvince->itemText(33), QString::fromUtf8("澳门"));
    // No province is chosen at the start, so the user must pick one before the sign-up is
    // accepted.
    EXPECT_EQ(w.cbxProvince->currentIndex(), -1);
    EXPECT_TRUE(w.rdbMale->isChecked());
    EXPECT_TRUE(w.chkAge18->isChecked());
    EXPECT_FALSE(w.chkAccept->isChecked());
}

TEST(SignUpIdCard, BirthDateAndAgeRules) {
    const QString invalid = QString::fromUtf8("●您所输入的身份证号码不正确，请重新输入。\r\n");
    const QString young = QString::fromUtf8("●您的年龄（身份证）未满18岁，不能购买彩票。\r\n");
    // A number of 15 characters has a two-digit year, read as 19xx; one of 18 has all four digits.
    // An empty result means no problem.
    const std::pair<const char*, QString> cases[] = {
        {"110101800101123", QString()},     // 15 characters: 800101 read as 1980
        {"110101991231123", QString()},     // 1999
        {"110101199001011234", QString()},
        {"110101200801011234", young},      // 2024 - 2008 = 16
        {"110101200701011234", young},      // 17
        {"110101200601011234", QString()},  // 18
        {"110101187001011234", invalid},    // 154 years
        {"110101199013011234", invalid},    // month 13
        {"110101199001321234", invalid},    // day 32
        {"110101199000011234", invalid},    // month 0
        {"1101011990AB011234", invalid},
        {"1101011990", invalid},
        {"", invalid},
    };
    // The current year is passed in, so the results do not change as time goes by. Age is the
    // difference of the years: 2024 - 2006 = 18 is old enough, 2007 gives 17 and is not.
    for (const auto& [number, problem] : cases)
        EXPECT_EQ(TfrmNewUser::IdCardProblem(QString::fromLatin1(number), 2024), problem) << number;
}

TEST_F(MemberWindows, SignUpListsEveryProblemAndSendsNothing) {
    TfrmNewUser w;
    showSignUp(w);
    // From here on each field gets a value that breaks its rule, or is left empty, so the list
    // below must show one line for each problem in a fixed order.
    w.chkAge18->setChecked(false);
    w.edtPassword->setText("ab");
    w.edtPassword2->setText("cd");
    w.edtRealName->setText(QString::fromUtf8("王"));
    w.edtIdentity->setText("123");
    w.edtMobile->setText("2380000000");
    w.edtEmail->setText("a.b@c");
    QWidget* focus = nullptr;
    EXPECT_EQ(w.CollectProblems(&focus), QString::fromUtf8("●密码长度不能少于4位。\r\n"
                                                           "●两次输入的密码不一致，请重新输入您的确认密码。\r\n"
                                                           "●真实姓名不能为空或您输入的真实姓名有误，请重新输入。\r\n"
                                                           "●您所输入的身份证号码不正确，请重新输入。\r\n"
                                                           "●请确认您已年满18岁，否则无法注册。\r\n"
                                                           "●请输入正确的手机号码。\r\n"
                                                           "●Email地址不能为空或输入的Email地址格式不正确。\r\n"
                                                           "●请选择您所在的区域名称。\r\n"
                                                           "●请输入验证码。\r\n"
                                                           "●请选择接受会员服务条款，否则无法注册。\r\n"));
    // With several problems the focus goes to the last one listed.
    EXPECT_EQ(focus, w.chkAccept);

    const std::pair<const char*, bool> mails[] = {{"ab@c.d", true},  {"a.b@c.d", false}, {"@b.c", false},
                                                 {"ab@cd", false},  {"", false},        {"a@.b", true}};
    // Starts from a form without problems, so each verdict below is due to the one field being
    // changed.
    fillSignUp(w, "someone");
    for (const auto& [mail, good] : mails) {
        w.edtEmail->setText(QString::fromLatin1(mail));
        EXPECT_EQ(w.CollectProblems(nullptr).isEmpty(), good) << mail;
    }
    w.edtEmail->setText("a@b.cn");
    for (const char* mobile : {"013800000", "0380000000", "1380000000"}) {
        w.edtMobile->setText(QString::fromLatin1(mobile));
        // The expected result follows from the length: nine characters are too few, ten are
        // enough, whether the number starts with 0 or 1.
        EXPECT_EQ(w.CollectProblems(nullptr).isEmpty(), QByteArray(mobile).size() >= 10) << mobile;
    }
    w.edtRealName->setText(QString::fromUtf8("王五"));
    EXPECT_TRUE(w.CollectProblems(nullptr).isEmpty()) << "a two-character name is 4 bytes";

    // With problems the box lists them and nothing is registered.
    w.edtPassword2->setText("other");
    dv::TModalSeam::ClearLog();
    w.btnRegisterClick();
    EXPECT_EQ(modal_.texts(), QStringList{QString::fromUtf8("●两次输入的密码不一致，请重新输入您的确认密码。\r\n")});
    EXPECT_EQ(w.focusWidget(), w.edtPassword2);
    // The problems stop the registration before call 8020 is made.
    EXPECT_TRUE(service().callsOf("8020").isEmpty());
}

TEST_F(MemberWindows, SignUpEndToEndAndFromTheLoginWindow) {
    // A failed registration: the service's text as a warning, the focus on the name.
    {
        TfrmNewUser w;
        showSignUp(w);
        fillSignUp(w, "newbie");
        // Replaces the right code that fillSignUp has just entered, so the refusal comes from the
        // service and not from the window's own checks.
        w.edtCheckCode->setText("wrong");
        w.btnRegisterClick();
        EXPECT_EQ(modal_.texts(), QStringList{QString::fromUtf8("验证码错误")});
        EXPECT_EQ(w.focusWidget(), w.edtUserName);
        EXPECT_FALSE(service().isMember("newbie"));
    }
    dv::TModalSeam::ClearLog();
    TCurUserInfo user;
    TfrmLogin login(user);
    login.show();
    // The login window opens the sign-up as a modal dialog. This handler plays the user inside it,
    // and the number it returns serves as the dialog's result.
    modal_.onDialog([this](QDialog* d) {
        auto* w = qobject_cast<TfrmNewUser*>(d);
        EXPECT_NE(w, nullptr);
        // An EXPECT does not stop the handler, so the null case must leave by itself. The cast
        // keeps both return types int.
        if (!w) return int(QDialog::Rejected);
        showSignUp(*w);
        EXPECT_FALSE(w->imgCheckCode->pixmap().isNull());
        EXPECT_EQ(w->edtAgent->text(), QString());
        EXPECT_FALSE(w->edtAgent->isEnabled()) << "no agent file";
        // The blanks around the name must not reach the service or the login window; both are
        // checked for "newbie".
        fillSignUp(*w, "  newbie ");
        w->rdbFemale->setChecked(true);
        w->edtFax->setText("010-9");
        w->edtMsn->setText("m@msn");
        // An empty QQ number is left out of the call altogether, not sent as an empty value.
        w->edtQQ->setText("");
        w->edtPhone->setText("010-1");
        dvtest::grabToPng(w, "member_signup");
        w->btnRegisterClick();
        w->hide();
        return w->result();
    });
    login.btnFreeRegClick();
    EXPECT_EQ(modal_.texts().last(), QString::fromUtf8("注册新用户成功，您可以使用刚才注册的 newbie 登录了。"));
    EXPECT_TRUE(service().isMember("newbie"));
    const auto regs = service().callsOf("8020");
    // Two registrations: the refused one from the first part and the one that succeeded.
    ASSERT_EQ(regs.size(), 2);
    const dvtest::PurchaseCall& r = regs.last();
    EXPECT_EQ(r.param("username"), "newbie");
    // The female choice is sent as 0.
    EXPECT_EQ(r.param("sex"), "0");
    EXPECT_EQ(r.param("softid"), "89");
    EXPECT_EQ(r.param("agent"), "lunaq") << "an empty agent is the default";
    EXPECT_EQ(r.param("province"), QString::fromUtf8("北京"));
    EXPECT_FALSE(r.hasParam("qq"));
    // Searches the values, not the names, so the fax and MSN texts would be found under any
    // parameter name.
    for (const auto& p : r.params) {
        EXPECT_NE(p.second, "010-9") << "the fax is not sent";
        EXPECT_NE(p.second, "m@msn") << "nor the MSN";
    }
    // After a successful sign-up the login window takes over the new name and password, and the
    // user has just the captcha left to enter.
    EXPECT_EQ(login.edtUserName->text(), "newbie");
    EXPECT_EQ(login.edtPassword->text(), "pw1234");
    EXPECT_EQ(login.focusWidget(), login.btnLogin);
    login.edtCheckCode->setText(service().lastCaptcha());
    login.btnLoginClick();
    EXPECT_TRUE(user.LoggedIn) << "the login's captcha was fetched anew after the sign-up";
}

TEST_F(MemberWindows, SignUpAgentComesFromTheAgentFile) {
    const QString file = TAppPath::Resolve("user.dat");
    // The agent file's content, the agent the window should show, and whether the user may change
    // it.
    struct Case {
        const char* content;
        const char* agent;
        bool editable;
    };
    const Case cases[] = {
        {"[SYSTEM]\r\nagentid=25\r\n", "Soft_25", false},
        {"[SYSTEM]\r\nagentid=0\r\n", "lunaq", true},
        {"[SYSTEM]\r\nagentid=3\r\nHMAgent=shop7\r\n", "shop7", false},
    };
    for (const Case& c : cases) {
        // Written before the window is made, which picks the agent up from it. An agentid of 25
        // gives "Soft_25" and locks the field; 0 gives the default and leaves it open. HMAgent,
        // where present, wins over agentid.
        dv::TTextFile::WriteGbk(file, QString::fromLatin1(c.content));
        TfrmNewUser w;
        showSignUp(w);
        EXPECT_EQ(w.edtAgent->text(), c.agent) << c.content;
        EXPECT_EQ(w.edtAgent->isEnabled(), c.editable) << c.content;
    }
    // Other sign-up tests expect no agent file, so it must not stay behind.
    QFile::remove(file);
}
