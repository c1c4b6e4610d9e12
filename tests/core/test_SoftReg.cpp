/*
 * Checks the reading and writing of named values kept under key paths in an ini file that stands
 * for machine-wide settings. The fixture points an environment variable at a file of its own for
 * each test, and the file's location follows that variable even when it changes in the middle of a
 * test. Reads fall back to a default, while writes report success or failure. The program's own
 * key is shared static state, so a test that changes it has to put it back.
 */
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_SoftReg.h"
#include "unt_TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Each test gets its own machine file inside the test's program folder.
class SoftRegTest : public ::testing::Test {
protected:
    // Only the folder is created, not the file, so a test can start from a missing file. The
    // test's name in the path keeps one test's values out of the next.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = dv::TAppPath::Resolve(QStringLiteral("machine/%1/machine.ini").arg(info->name()));
        QDir().mkpath(QFileInfo(path_).absolutePath());
        qputenv("DEDIVANTIRO_MACHINE_INI", path_.toUtf8());
    }
    // The variable belongs to the whole process and would otherwise reach tests that run later.
    void TearDown() override { qunsetenv("DEDIVANTIRO_MACHINE_INI"); }
    void writeFile(const QByteArray& bytes) { ASSERT_TRUE(dv::TTextFile::WriteBytes(path_, bytes)); }
    QString path_;
};

} // namespace

TEST_F(SoftRegTest, NoFileGivesTheDefaults) {
    EXPECT_EQ(TSoftReg::MachineIniPath(), path_);
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), QString("19990101"));
    EXPECT_EQ(TSoftReg::GetTsPrinterPath(), QString());
    EXPECT_EQ(TSoftReg::GetKqPrinterPath(), QString());
    EXPECT_EQ(TSoftReg::GetBuyClientPath(), QString());
    EXPECT_FALSE(QFile::exists(path_));  // reading creates nothing
}

TEST_F(SoftRegTest, ValuesRegisteredByOtherProgramsAreRead) {
    // The sections differ in the case of their key paths, and the Chinese path is given as GBK
    // bytes, so a reader that took the file for UTF-8 would fail here.
    writeFile("[software\\Vtr\\dazezo]\r\ndataupdate=\r\n"
              "[SOFTWARE\\TSPrinter]\r\npath=/opt/ts/ts\r\n"
              "[software\\KQPrinter]\r\npath=/opt/kq/\xB4\xF2\xD3\xA1\r\n"  // 打印
              "[software\\vodev]\r\npath=/opt/vodev/client\r\n");
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), QString("19990101"));  // present but empty
    EXPECT_EQ(TSoftReg::GetTsPrinterPath(), QString("/opt/ts/ts"));
    EXPECT_EQ(TSoftReg::GetKqPrinterPath(), QString("/opt/kq/打印"));
    EXPECT_EQ(TSoftReg::GetBuyClientPath(), QString("/opt/vodev/client"));
    // Key paths name one key however their separators are spelled.
    EXPECT_EQ(TSoftReg::ReadHklmString("software/vodev\\", "path", "x"), QString("/opt/vodev/client"));
    // The key exists but the name does not, so the caller's default comes back.
    EXPECT_EQ(TSoftReg::ReadHklmString("\\software\\vodev", "missing", "x"), QString("x"));
}

TEST_F(SoftRegTest, UpdateTimeRoundTrips) {
    // The clock may tick during the call, so the stamp is held between two readings. Fixed-width
    // digits from year down to second make string order the same as time order.
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
    ASSERT_TRUE(TSoftReg::SetDataUpdateTime());
    const QString after = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
    const QString stamp = TSoftReg::GetDataUpdateTime();
    EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(stamp).hasMatch()) << stamp.toStdString();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);

    ASSERT_TRUE(TSoftReg::SetDataUpdateTime("20240102030405"));
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), QString("20240102030405"));
    // The whole file is compared: the second write replaced the first stamp instead of adding a
    // line, and the key's leading backslash is not stored.
    EXPECT_EQ(dv::TTextFile::ReadBytes(path_), QByteArray("[software\\Vtr\\dazezo]\r\ndataupdate=20240102030405\r\n"));
}

TEST_F(SoftRegTest, OwnKeyIsASetting) {
    TSoftReg::SetSoftKey("\\software\\Other");
    ASSERT_TRUE(TSoftReg::SetDataUpdateTime("20200101000000"));
    // The standard key is set again before reading: it has no stamp, which shows that the write
    // went to the other key alone.
    TSoftReg::SetSoftKey("\\software\\Vtr\\dazezo");
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), QString("19990101"));
    EXPECT_EQ(TSoftReg::ReadHklmString("\\software\\Other", "dataupdate", ""), QString("20200101000000"));
}

TEST_F(SoftRegTest, FailedOrUnsafeWritesReturnFalseAndChangeNothing) {
    // The machine file's folder cannot be made: its parent is a file.
    writeFile("[software\\vodev]\r\npath=/old\r\n");
    // path_ is now an ordinary file, so no folder can be made beneath it. The write fails and the
    // read falls back to the default.
    const QString blocked = path_ + "/sub/machine.ini";
    qputenv("DEDIVANTIRO_MACHINE_INI", blocked.toUtf8());
    EXPECT_FALSE(TSoftReg::SetDataUpdateTime("20240102030405"));
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), QString("19990101"));
    qputenv("DEDIVANTIRO_MACHINE_INI", path_.toUtf8());

    // A line break would forge further keys; such values are refused.
    EXPECT_FALSE(TSoftReg::WriteHklmString("\\software\\vodev", "path", "/x\r\n[software\\TSPrinter]\r\npath=/evil"));
    // In an ini line the first equals sign ends the name, so this one would read back as "pa". An
    // empty key path is refused as well.
    EXPECT_FALSE(TSoftReg::WriteHklmString("\\software\\vodev", "pa=th", "/x"));
    EXPECT_FALSE(TSoftReg::WriteHklmString("", "path", "/x"));
    EXPECT_EQ(TSoftReg::GetBuyClientPath(), QString("/old"));
    EXPECT_EQ(TSoftReg::GetTsPrinterPath(), QString());
}

// Runs without the fixture, so it clears the override itself.
TEST(SoftRegLocation, DefaultsToTheUsersConfigFolder) {
    qunsetenv("DEDIVANTIRO_MACHINE_INI");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const QString xdg = dv::TAppPath::Resolve("xdg");
    qputenv("XDG_CONFIG_HOME", xdg.toUtf8());
    const QString path = TSoftReg::MachineIniPath();
    // The old value is put back before the checks. A null array means the variable was not set,
    // which is different from set but empty.
    if (oldXdg.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldXdg);
    EXPECT_TRUE(path.startsWith(xdg + "/")) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/machine.ini"));
}
