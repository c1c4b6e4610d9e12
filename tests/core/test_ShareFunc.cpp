/*
 * Runs the static helpers of TShareFunc, from dialogs, paths, help pages and files to number and
 * text functions and the hex scrambling. Dialogs go to a scripted modal object that supplies
 * queued answers and logs what was asked, so the tests read the log instead of showing boxes. Test
 * files are written below the program folder. Some tests change state that outlives them, namely
 * the home variable, the URL opener and the current folder, and put it back before they end.
 */
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <map>
#include <set>

using dv::ModalKind;

TEST(ShareFunc, MessageBoxesUseCaptionKindAndButtons) {
    dvtest::ScriptedModal modal;
    // The answers are used up in the order of the calls, so they have to match the sequence below.
    // Four are queued for five boxes, which leaves the last question without one.
    modal.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    TShareFunc::ShowErrorBox("错误");
    TShareFunc::ShowInfoBox("信息");
    EXPECT_EQ(TShareFunc::AskBox("确定吗？", QMessageBox::Yes | QMessageBox::No), int(QMessageBox::Yes));
    EXPECT_EQ(TShareFunc::ShowWarningBox("警告"), int(QMessageBox::Ok));
    // Unanswered questions come back as No.
    EXPECT_EQ(TShareFunc::AskBox("再问"), int(QMessageBox::No));

    const auto r = modal.requests();
    ASSERT_EQ(r.size(), 5);
    // The second question was asked without naming buttons, so its entry shows that Yes and No are
    // the default.
    const struct { ModalKind kind; const char* text; int buttons; } want[] = {
        {ModalKind::Error, "错误", QMessageBox::Ok},
        {ModalKind::Info, "信息", QMessageBox::Ok},
        {ModalKind::Question, "确定吗？", QMessageBox::Yes | QMessageBox::No},
        {ModalKind::Warning, "警告", QMessageBox::Ok},
        {ModalKind::Question, "再问", QMessageBox::Yes | QMessageBox::No},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r[i].kind, want[i].kind) << i;
        EXPECT_EQ(r[i].caption, QString("系统提示")) << i;
        EXPECT_EQ(r[i].text, QString::fromUtf8(want[i].text)) << i;
        EXPECT_EQ(r[i].buttons, want[i].buttons) << i;
    }
}

TEST(ShareFunc, AppFilePathPutsOneSeparatorAfterTheFolder) {
    const QString folder = dv::TAppPath::ProgramFolder();
    // Backslashes become slashes and the folder User is looked up as user, so paths in the old
    // notation work on a case-sensitive file system.
    EXPECT_EQ(TShareFunc::AppFilePath("User\\a.txt"), folder + "/user/a.txt");
    EXPECT_EQ(TShareFunc::AppFilePath("dazezo.ini"), folder + "/dazezo.ini");

    // Kept so the variable can be put back for the tests that follow.
    const QByteArray home = qgetenv("DEDIVANTIRO_HOME");
    // A root folder already ends in a separator; simply adding another would give //user/a.txt.
    qputenv("DEDIVANTIRO_HOME", "/");
    // Reset is called after every change of the variable, here and when it is put back, so that
    // the program folder is worked out again.
    dv::TAppPath::Reset();
    const QString atRoot = TShareFunc::AppFilePath("User\\a.txt");
    qputenv("DEDIVANTIRO_HOME", home);
    dv::TAppPath::Reset();
    EXPECT_EQ(atRoot, QString("/user/a.txt"));
}

TEST(ShareFunc, HelpTopicsAreHtmlPagesOfTheBook) {
    dvtest::NoShippedData onlyOwnPages;
    const QString help = TShareFunc::AppFilePath("dazezo.chm");
    const QString dir = dv::TAppPath::ProgramFolder() + "/help/dazezo/";
    // Topics below 100 lead to page 101, from 100 on the number names its own page. 99 and 100 are
    // the two sides of that border.
    const struct { int topic; const char* page; } cases[] = {
        {5, "101.htm"}, {0, "101.htm"}, {99, "101.htm"}, {100, "100.htm"}, {230, "230.htm"},
    };
    for (const auto& c : cases) EXPECT_EQ(TShareFunc::HelpTopicPath(help, c.topic), dir + c.page) << c.topic;
}

TEST(ShareFunc, ShowHelpTopicOpensThePageOrSaysItIsMissing) {
    dvtest::NoShippedData onlyOwnPages;
    dvtest::ScriptedModal modal;
    const QString help = TShareFunc::AppFilePath("dazezo.chm");
    // The page does not exist yet, so the call returns false and tells the user with an
    // information box instead of raising.
    EXPECT_FALSE(TShareFunc::ShowHelpTopic(help, 5));
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, ModalKind::Info);
    EXPECT_EQ(modal.requests()[0].caption, QString("系统提示"));
    EXPECT_EQ(modal.requests()[0].text,
              "找不到帮助页面：" + QDir::toNativeSeparators(TShareFunc::HelpTopicPath(help, 101)));

    // Topic 5 leads to the same page as 101, so this file is what the next call opens.
    const QString page = TShareFunc::HelpTopicPath(help, 101);
    QDir().mkpath(QFileInfo(page).absolutePath());
    // The page is written in GBK and names no encoding, so the text check below shows that GBK is
    // what such a page is read in.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(page, "<html><head><title>使用说明</title></head>"
                                              "<body><h1>投注</h1><p>选择号码后点击确定。</p></body></html>"));
    EXPECT_TRUE(TShareFunc::ShowHelpTopic(help, 5));
    QTextBrowser* w = TShareFunc::HelpWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QString("使用说明"));
    EXPECT_TRUE(w->toPlainText().contains("选择号码后点击确定。"));
    // The log keeps the box from the first call, so an unchanged count of 1 means that opening the
    // page added none.
    EXPECT_EQ(modal.requests().size(), 1);  // no further box
    dvtest::grabToPng(w, "help_window");

    // A page that names its own encoding is read in it.
    const QString utf8 = TShareFunc::HelpTopicPath(help, 102);
    ASSERT_TRUE(dv::TTextFile::WriteBytes(utf8, QString("<html><head><meta charset=\"utf-8\"></head>"
                                                        "<body>号码</body></html>").toUtf8()));
    EXPECT_TRUE(TShareFunc::ShowHelpTopic(help, 102));
    EXPECT_EQ(TShareFunc::HelpWindow(), w);  // one help window, reused
    EXPECT_TRUE(w->toPlainText().contains("号码"));
    // This page has no title of its own. The window falls back to a general one and does not keep
    // the title of the page shown before.
    EXPECT_EQ(w->windowTitle(), QString("帮助"));
    w->close();
}

TEST(ShareFunc, OpenInBrowserHandsUrlsAndFilesToTheDesktop) {
    QList<QUrl> seen;
    // Replaces the desktop call with a collector; returning true reports the address as opened.
    TShareFunc::SetUrlOpener([&](const QUrl& u) { seen << u; return true; });
    TShareFunc::OpenInBrowser("http://example.com/a?b=1");
    TShareFunc::OpenInBrowser(TShareFunc::AppFilePath("soft\\StatMod.htm"));
    // The collector refers to the local list, so it has to be removed before the list goes out of
    // scope.
    TShareFunc::SetUrlOpener({});
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].toString(), QString("http://example.com/a?b=1"));
    // A plain path is turned into a file URL, while the web address above is handed on unchanged.
    EXPECT_TRUE(seen[1].isLocalFile());
    EXPECT_EQ(seen[1].toLocalFile(), TShareFunc::AppFilePath("soft\\StatMod.htm"));
}

TEST(ShareFunc, FileTextKeepsBytesAndSavesThroughRename) {
    const QString path = TShareFunc::AppFilePath("user\\text.htm");
    // A missing file is no error when reading, unlike a failed save further down, which raises.
    EXPECT_EQ(TShareFunc::LoadFileText(path), QString());  // missing: empty

    const QString text = QString::fromUtf8("第一行\n二\r\n三");  // line breaks stay as given
    EXPECT_TRUE(TShareFunc::SaveFileText(path, text));
    // Each Chinese character is stored as two GBK bytes. The single line feed and the carriage
    // return with line feed both stay as they were, so no line-break conversion may take place.
    EXPECT_EQ(dv::TTextFile::ReadBytes(path), QByteArray("\xB5\xDA\xD2\xBB\xD0\xD0\n\xB6\xFE\r\n\xC8\xFD"));
    EXPECT_EQ(TShareFunc::LoadFileText(path), text);

    // The folder cannot be made (its parent is a file): raises, nothing half-written anywhere.
    const QString bad = path + "/x.txt";
    EXPECT_THROW(TShareFunc::SaveFileText(bad, "x"), EFileError);
    // The failed save used this file as if it were a folder; its content must have survived.
    EXPECT_EQ(TShareFunc::LoadFileText(path), text);
}

TEST(ShareFunc, CheckOnlineWarnsOnlyWhenOffline) {
    dvtest::ScriptedModal modal;
    // Without the second argument set, the answer is true and no box appears.
    EXPECT_TRUE(TShareFunc::CheckOnline("没有连网", false));
    EXPECT_TRUE(modal.requests().isEmpty());
    // The result depends on the network of the machine running the test, so both outcomes are
    // accepted and what is checked is that the box fits the answer.
    const bool online = TShareFunc::CheckOnline("没有连网", true);
    if (online) {
        EXPECT_TRUE(modal.requests().isEmpty());
    } else {
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].kind, ModalKind::Warning);
        EXPECT_EQ(modal.requests()[0].text, QString("没有连网"));
    }
    modal.requests();
    // Emptied because a box from the call before may be in the log and would be taken for one of
    // the next call.
    dv::TModalSeam::ClearLog();
    TShareFunc::CheckOnline(QString(), true);
    EXPECT_TRUE(modal.requests().isEmpty());  // no message, no box
}

TEST(ShareFunc, DeleteFilesByMaskRemovesMatchingFilesOnly) {
    const QString dir = TShareFunc::AppFilePath("del");
    // A folder whose name fits the mask; it must stay, since only files are deleted.
    QDir().mkpath(dir + "/~sub.tmp");
    // The upper-case name tests that case is ignored, the one with a leading dot that the mask
    // applies from the first character, and the last two each miss one half of the mask.
    const char* files[] = {"~a.tmp", "~B.TMP", ".~hidden.tmp", "~ro.tmp", "keep.tmp", "~keep.txt"};
    for (const char* f : files) ASSERT_TRUE(dv::TTextFile::WriteBytes(dir + "/" + f, "x"));
    // Made read-only to show that this does not keep a matching file from being deleted.
    QFile::setPermissions(dir + "/~ro.tmp", QFile::ReadOwner);
    const QString outside = TShareFunc::AppFilePath("~outside.tmp");
    ASSERT_TRUE(dv::TTextFile::WriteBytes(outside, "x"));

    TShareFunc::DeleteFilesInDir(dir, "~*.tmp");
    // Hidden entries and folders have to be asked for explicitly, otherwise the two names that
    // must remain would be missing from the list.
    QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{".~hidden.tmp", "keep.tmp", "~keep.txt", "~sub.tmp"}));

    // A mask cannot reach out of the folder.
    TShareFunc::DeleteFilesInDir(dir, "..\\~outside.tmp");
    EXPECT_TRUE(QFile::exists(outside));

    // The current folder version.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    // The question mark stands for one character, so txt fits and tmp does not, as it ends in
    // another letter.
    TShareFunc::DeleteFilesByMask("*.t?t");
    // Set back before the checks, which is possible because they use full paths.
    QDir::setCurrent(before);
    EXPECT_FALSE(QFile::exists(dir + "/~keep.txt"));
    EXPECT_TRUE(QFile::exists(dir + "/keep.tmp"));

    EXPECT_THROW(TShareFunc::DeleteFilesInDir(dir + "/missing", "*"), EFileError);
}

TEST(ShareFunc, NumberHelpers) {
    // The third value is how many of the k numbers are already fixed: 35, 5, 1 leaves 4 out of 34,
    // which is 46376. With as many fixed as needed, or more, one combination remains; k above n
    // gives 0. The last case fits 64 bits, but the plain product 60 x 59 x ... x 31 would not.
    const struct { int n, k, d; int64_t count; } combos[] = {
        {35, 5, 0, 324632}, {12, 2, 0, 66}, {35, 5, 1, 46376}, {35, 5, 5, 1}, {10, 2, 5, 1},
        {4, 5, 0, 0}, {35, 35, 0, 1}, {35, 1, 0, 35}, {60, 30, 0, 118264581564861424LL},
    };
    for (const auto& c : combos)
        EXPECT_EQ(TShareFunc::CombinationCount(c.n, c.k, c.d), c.count) << c.n << " " << c.k << " " << c.d;

    EXPECT_EQ(TShareFunc::CountBits(0), 0);
    EXPECT_EQ(TShareFunc::CountBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(TShareFunc::CountBits(0x80000001u), 2);

    // The second argument is returned for an empty list alone. With -5 in the list, a fallback of
    // 100 does not win the maximum.
    EXPECT_EQ(TShareFunc::MaxOfInts({}, -9), -9);
    EXPECT_EQ(TShareFunc::MinOfInts({}, 9), 9);
    EXPECT_EQ(TShareFunc::MaxOfInts({-5}, 100), -5);
    EXPECT_EQ(TShareFunc::MinOfInts({-5}, -100), -5);
    EXPECT_EQ(TShareFunc::MaxOfInts({3, -1, 7, 2}, 0), 7);
    EXPECT_EQ(TShareFunc::MinOfInts({3, -1, 7, 2}, 0), -1);

    int a = 1, b = 2;
    TShareFunc::SwapInts(a, b);
    // Both values in one number: 21 means a is 2 and b is 1.
    EXPECT_EQ(a * 10 + b, 21);
    QString s = "x", t = "y";
    TShareFunc::SwapStrings(s, t);
    EXPECT_EQ(s + t, QString("yx"));
}

TEST(ShareFunc, TextHelpers) {
    // Positions count from 1 and the first occurrence wins, which leaves 0 free to mean not found.
    EXPECT_EQ(TShareFunc::CharPos('b', "abcb"), 2);
    EXPECT_EQ(TShareFunc::CharPos('z', "abc"), 0);
    EXPECT_EQ(TShareFunc::ReplaceEachChar("01,02,03", ',', ' '), QString("01 02 03"));

    // Letters and digits pass, a blank becomes a plus sign and everything else is written as
    // percent codes of its GBK bytes. That includes - _ . and ~, which other encoders leave alone.
    const struct { const char* in; const char* out; } urls[] = {
        {"a b", "a+b"}, {"+", "%2B"}, {"中", "%D6%D0"}, {"Az09", "Az09"}, {"-_.~/", "%2D%5F%2E%7E%2F"}, {"", ""},
    };
    for (const auto& c : urls) EXPECT_EQ(TShareFunc::UrlEncode(QString::fromUtf8(c.in)), QString(c.out)) << c.in;

    // The cut is made at the first delimiter. If there is none, both functions return the whole
    // text, so a caller cannot tell from the result that it was missing.
    const struct { const char* text; const char* delim; const char* before; const char* after; } cuts[] = {
        {"key=value", "=", "key", "value"},
        {"a=b=c", "=", "a", "b=c"},
        {"novalue", "=", "novalue", "novalue"},
        {"前|后", "|", "前", "后"},
        {"", "=", "", ""},
    };
    for (const auto& c : cuts) {
        EXPECT_EQ(TShareFunc::TextBefore(QString::fromUtf8(c.text), c.delim), QString::fromUtf8(c.before)) << c.text;
        EXPECT_EQ(TShareFunc::TextAfter(QString::fromUtf8(c.text), c.delim), QString::fromUtf8(c.after)) << c.text;
    }

    // The end delimiter is searched from the beginning of the text, not from behind the start
    // delimiter, so a]b[c] gives nothing although a second bracket follows. For a missing start of
    // two characters the result begins at the second character, hence bc.
    const struct { const char* text; const char* from; const char* to; const char* out; } between[] = {
        {"<a>x</a>", "<a>", "</a>", "x"},
        {"k[1]m[2]", "[", "]", "1"},
        {"[]", "[", "]", ""},
        {"a]b[c]", "[", "]", ""},        // end delimiter before the start delimiter
        {"a[b", "[", "]", ""},           // no end delimiter
        {"abcXYZ", "qq", "X", "bc"},     // no start: from the character numbered len(start)
        {"abcXYZ", "q", "X", "abc"},
        {"中文<b>粗</b>", "<b>", "</b>", "粗"},
    };
    for (const auto& c : between)
        EXPECT_EQ(TShareFunc::TextBetween(QString::fromUtf8(c.text), c.from, c.to), QString::fromUtf8(c.out))
            << c.text << " " << c.from << " " << c.to;
}

TEST(ShareFunc, ShuffleStringsPermutesInPlace) {
    QStringList one{"only"};
    TShareFunc::ShuffleStrings(one);
    EXPECT_EQ(one, QStringList{"only"});
    QStringList none;
    TShareFunc::ShuffleStrings(none);
    EXPECT_TRUE(none.isEmpty());

    // Every order of three items about equally often (1000 each of 6000); the last item too
    // may stay where it was.
    std::map<QString, int> orders;
    // With 6000 runs an order is expected 1000 times with a standard deviation of about 29. The
    // limits of 800 and 1200 lie almost seven deviations away, so chance alone practically does
    // not break the test.
    for (int i = 0; i < 6000; ++i) {
        QStringList l{"a", "b", "c"};
        TShareFunc::ShuffleStrings(l);
        orders[l.join("")]++;
    }
    // All six orders must have occurred; an order that is missing would otherwise not be looked at
    // in the loop.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, n] : orders) {
        EXPECT_GT(n, 800) << order.toStdString();
        EXPECT_LT(n, 1200) << order.toStdString();
    }
}

TEST(ShareFunc, NumericKeyFilterAllowsOneDecimalPoint) {
    QLineEdit edit;
    // The filter rejects a key by setting it to null through the reference. The lambda has its own
    // copy, so the caller's character stays as it was.
    auto pass = [&](QChar key) { TShareFunc::NumericKeyFilter(&edit, key); return !key.isNull(); };
    EXPECT_TRUE(pass('7'));
    // Code 8 is the backspace key, which has to pass or the user could not correct the input.
    EXPECT_TRUE(pass(QChar(8)));
    EXPECT_FALSE(pass('a'));
    EXPECT_FALSE(pass('-'));
    EXPECT_FALSE(pass(QChar(0x4E00)));
    EXPECT_TRUE(pass('.'));
    edit.setText("1.5");
    // The decision depends on the text in the field at that moment, which is why the same key
    // passes again once the point is gone.
    EXPECT_FALSE(pass('.'));
    edit.setText("15");  // the first point deleted
    EXPECT_TRUE(pass('.'));
}

TEST(ShareFunc, HexScrambleFollowsTheAlgorithm) {
    // Hand-worked: seed 10, "A" = 41: (10+41) mod 255 = 51, xor "k" (6B) = 3A.
    const struct { const char* hex; const char* key; const char* text; } known[] = {
        {"103A", "k", "A"},
        {"F07A", "k", " "},        // (F0+20) mod 255 = 11, xor 6B = 7A
        {"FF2A", "k", "A"},        // seed 255: (FF+41) mod 255 = 41, xor 6B = 2A
        {"ff2a", "k", "A"},        // lower-case hex reads too
        {"103A0", "k", "A"},       // a trailing single digit is ignored
    };
    // Reading back goes the other way. For 103A, 3A xor 6B is 51, less the seed 10 gives 41. For
    // F07A, 11 less F0 is negative, so 255 is added to get 20.
    for (const auto& c : known) EXPECT_EQ(TShareFunc::HexUnscramble(c.hex, c.key), QString(c.text)) << c.hex;

    // Bad input comes back unchanged.
    for (const char* bad : {"3A", "ZZ11", "10G1", "1", "1x3A"})
        EXPECT_EQ(TShareFunc::HexUnscramble(bad, "k"), QString(bad)) << bad;
    EXPECT_EQ(TShareFunc::HexUnscramble("", "k"), QString());

    // An empty text gives just the two digits of the seed. Nothing follows it to decode, so
    // reading it back returns the digits unchanged: the empty text does not survive the round
    // trip.
    const QString seedOnly = TShareFunc::HexScramble("", "key");
    EXPECT_EQ(seedOnly.size(), 2);
    EXPECT_EQ(seedOnly, seedOnly.toUpper());
    EXPECT_EQ(TShareFunc::HexUnscramble(seedOnly, "key"), seedOnly);
}

TEST(ShareFunc, HexScrambleRoundTripsGbkText) {
    const char* texts[] = {"a", "user001", "中文会员名称", "混合 Mixed 123,./;'[]", "~!@#$%^&*()_+"};
    // One key is longer than some of the texts and one is not ASCII, so neither length nor
    // encoding of the key may matter.
    const char* keys[] = {"k", "a-much-longer-key-than-text", "密钥"};
    for (const char* t : texts) {
        for (const char* k : keys) {
            const QString text = QString::fromUtf8(t), key = QString::fromUtf8(k);
            const QString hex = TShareFunc::HexScramble(text, key);
            // Two digits for each GBK byte and two for the seed: a has one byte and gives 4
            // digits, two Chinese characters give 10. Counting characters instead of bytes would
            // be wrong for the mixed texts.
            EXPECT_EQ(hex.size(), 2 * (dv::TTextFile::ToGbk(text).size() + 1)) << t;
            EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(hex).hasMatch()) << hex.toStdString();
            EXPECT_EQ(TShareFunc::HexUnscramble(hex, key), text) << t << " / " << k;
        }
    }
    std::set<QString> outputs;
    for (int i = 0; i < 20; ++i) outputs.insert(TShareFunc::HexScramble("中文", "k"));
    // Asking for more than one result and not for twenty, because a random seed may repeat.
    EXPECT_GT(outputs.size(), 1u);  // a fresh seed each call
}
