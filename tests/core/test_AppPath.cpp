#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dv::TAppPath;
using dv::TTextFile;

TEST(AppPath, StoredPathsMapOntoLowerCaseFolders) {
    const struct { const char* in; const char* out; } cases[] = {
        {"Data\\dazezo.mdb", "data/dazezo.mdb"},
        {"Com\\Flt\\My.dll", "com/flt/My.dll"},
        {"Matrix\\S5\\C10S5E4.db", "matrix/S5/C10S5E4.db"},
        {"\\Soft\\StatMod.htm", "soft/StatMod.htm"},
        {"LastProj.tmp", "LastProj.tmp"},
        {"Other\\Keep.txt", "Other/Keep.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(TAppPath::Normalize(c.in), QString(c.out)) << c.in;
}

TEST(AppPath, ProgramFolderFollowsEnvironment) {
    const QString folder = TAppPath::ProgramFolder();
    EXPECT_EQ(folder, QDir::cleanPath(qEnvironmentVariable("DEDIVANTIRO_HOME")));
    EXPECT_EQ(TAppPath::Resolve("User\\a.txt"), folder + "/user/a.txt");
}

TEST(AppPath, LocateFindsTheStoredFormThenTheLowerCaseFormThenTheShippedCopy) {
    const QString home = TAppPath::ProgramFolder();
    QTemporaryDir shipped;
    TAppPath::OverrideShippedDataFolder(shipped.path());
    auto touch = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return TTextFile::WriteBytes(path, "x");
    };
    ASSERT_TRUE(touch(home + "/Com/Flt/Mixed.so"));          // registered from a folder spelt its own way
    ASSERT_TRUE(touch(home + "/com/flt/Lower.so"));
    ASSERT_TRUE(touch(shipped.path() + "/soft/splash.jpg"));  // shipped only
    ASSERT_TRUE(touch(home + "/help/dazezo/101.htm"));       // both: the program folder's copy wins
    ASSERT_TRUE(touch(shipped.path() + "/help/dazezo/101.htm"));
    const struct { const char* stored; QString expected; } cases[] = {
        {"Com\\Flt\\Mixed.so", home + "/Com/Flt/Mixed.so"},
        {"Com/Flt/Lower.so", home + "/com/flt/Lower.so"},
        {"Soft\\splash.jpg", shipped.path() + "/soft/splash.jpg"},
        {"help/dazezo/101.htm", home + "/help/dazezo/101.htm"},
        {"help/dazezo", home + "/help/dazezo"},
        {"Com\\Flt\\Missing.so", home + "/com/flt/Missing.so"},
    };
    for (const auto& c : cases) EXPECT_EQ(TAppPath::Locate(c.stored), c.expected) << c.stored;
    TAppPath::OverrideShippedDataFolder(QString());
    QDir(home + "/Com").removeRecursively();
    QDir(home + "/com").removeRecursively();
    QDir(home + "/help").removeRecursively();
}

TEST(AppPath, AUserDataFolderGetsTheShippedDataFoldersOnly) {
    // The executable may stand among other programs (a system bin folder): none of them, and
    // not the executable itself, is copied into the user's data folder.
    QTemporaryDir shipped, data;
    const auto touch = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return TTextFile::WriteBytes(path, bytes);
    };
    ASSERT_TRUE(touch(shipped.filePath("dediVantiro"), "ELF"));
    ASSERT_TRUE(touch(shipped.filePath("otherprogram"), "ELF"));
    ASSERT_TRUE(touch(shipped.filePath("plugins/test.dll"), "x"));
    ASSERT_TRUE(touch(shipped.filePath("data/dazezo.db"), "db"));
    ASSERT_TRUE(touch(shipped.filePath("soft/StatMod.htm"), "new"));
    ASSERT_TRUE(touch(shipped.filePath("help/dazezo/101.htm"), "h"));
    ASSERT_TRUE(touch(shipped.filePath("matrix/S5/a.txt"), "m"));
    ASSERT_TRUE(touch(data.filePath("soft/StatMod.htm"), "mine"));
    TAppPath::FillFromShipped(shipped.path(), data.path());
    for (const char* f : {"data/dazezo.db", "help/dazezo/101.htm", "matrix/S5/a.txt"})
        EXPECT_TRUE(QFileInfo::exists(data.filePath(f))) << f;
    for (const char* f : {"dediVantiro", "otherprogram", "plugins"})
        EXPECT_FALSE(QFileInfo::exists(data.filePath(f))) << f;
    EXPECT_EQ(TTextFile::ReadBytes(data.filePath("soft/StatMod.htm")), "mine"); // the user's file stays
}

TEST(TextFile, GbkWithCrLfRoundTrips) {
    const QString path = TAppPath::Resolve("~gbk.txt");
    ASSERT_TRUE(TTextFile::WriteGbk(path, QString::fromUtf8("系统提示\n01 02\r\nend")));
    const QByteArray raw = TTextFile::ReadBytes(path);
    EXPECT_EQ(raw, QByteArray("\xCF\xB5\xCD\xB3\xCC\xE1\xCA\xBE\r\n01 02\r\nend"));
    EXPECT_EQ(TTextFile::ReadGbk(path), QString::fromUtf8("系统提示\r\n01 02\r\nend"));
}

// A long text is coded in pieces (the platform's coder gives back nothing for a text of more
// than 2^31 / 4 characters): the pieces join to exactly the bytes of the whole, whatever falls on
// a piece's edge (a two-byte or four-byte character, a surrogate pair, a line break).
TEST(TextFile, GbkInPiecesEqualsWhole) {
    QString text;
    for (int i = 0; i < 40; ++i) text += QString::fromUtf8("01 02 系统\r\n\U00020000提示+") + QString::number(i);
    const QByteArray whole = TTextFile::ToGbk(text, text.size() + 1);
    ASSERT_EQ(TTextFile::FromGbk(whole, whole.size() + 1), text);
    for (qsizetype piece = 1; piece <= 13; ++piece) {
        EXPECT_EQ(TTextFile::ToGbk(text, piece), whole) << "piece " << piece;
        EXPECT_EQ(TTextFile::FromGbk(whole, piece), text) << "piece " << piece;
    }
    // Bytes without a blank or a line break in a piece are read in one go, not cut.
    const QByteArray dense = TTextFile::ToGbk(QString::fromUtf8("系统提示系统提示"));
    EXPECT_EQ(TTextFile::FromGbk(dense, 3), QString::fromUtf8("系统提示系统提示"));
}

TEST(TextFile, FailedSaveKeepsOldFile) {
    const QString dir = TAppPath::Resolve("ro");
    QDir().mkpath(dir);
    const QString path = dir + "/keep.txt";
    ASSERT_TRUE(TTextFile::WriteGbk(path, "old"));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    QString err;
    const bool ok = TTextFile::WriteGbk(path, "new", &err);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!ok) { EXPECT_FALSE(err.isEmpty()); }
    // As root the write may succeed; either way the file is whole.
    const QString now = TTextFile::ReadGbk(path);
    EXPECT_TRUE(now == "old" || now == "new");
}
