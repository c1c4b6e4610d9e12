#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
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

TEST(TextFile, GbkWithCrLfRoundTrips) {
    const QString path = TAppPath::Resolve("~gbk.txt");
    ASSERT_TRUE(TTextFile::WriteGbk(path, QString::fromUtf8("系统提示\n01 02\r\nend")));
    const QByteArray raw = TTextFile::ReadBytes(path);
    EXPECT_EQ(raw, QByteArray("\xCF\xB5\xCD\xB3\xCC\xE1\xCA\xBE\r\n01 02\r\nend"));
    EXPECT_EQ(TTextFile::ReadGbk(path), QString::fromUtf8("系统提示\r\n01 02\r\nend"));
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
    if (!ok) EXPECT_FALSE(err.isEmpty());
    // As root the write may succeed; either way the file is whole.
    const QString now = TTextFile::ReadGbk(path);
    EXPECT_TRUE(now == "old" || now == "new");
}
