// Temporary files of killed saves are removed at start: the program's own, and only those.
#include "unt_WorkFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dv::TWorkFiles;

namespace {
void touch(const QString& path, qint64 ageSecs = 0) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
    f.flush();
    if (ageSecs > 0) f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime);
}
} // namespace

TEST(WorkFiles, StaleTemporariesOfTheProgramAreRemovedAndNothingElse) {
    QTemporaryDir home, user, elsewhere;
    const struct { QString path; qint64 age; bool removed; } files[] = {
        {home.path() + "/.~FltTZ.tmp.dvsave-a1B2c3", 0, true},
        {home.path() + "/data/.dazezo.db.dvsave-ZZZZZZ", 0, true},
        {home.path() + "/~LastProj.tmp.saving", 0, true},
        {home.path() + "/~CurTZ.tmp", 0, false},              // a work file, not a half save
        {home.path() + "/.hidden", 0, false},
        {home.path() + "/.a.slf.abcdef", 0, false},           // not our mark
        {home.path() + "/.a.slf.dvsave-abc", 0, false},       // not our template
        {user.path() + "/.keep.slf.dvsave-Q1w2E3", 7200, true},
        {user.path() + "/~mine.kqp.saving", 7200, true},
        {user.path() + "/.keep.slf.dvsave-R4t5Y6", 60, false}, // another instance may be saving now
        {user.path() + "/sub/.deep.slf.dvsave-U7i8O9", 7200, false}, // outside folders: only their own level
        {elsewhere.path() + "/.keep.slf.dvsave-P0o9I8", 7200, false}, // not a remembered folder
    };
    for (const auto& f : files) touch(f.path, f.age);
    // A link out of the program folder is not followed.
    ASSERT_TRUE(QFile::link(elsewhere.path(), home.path() + "/link"));

    const int removed = TWorkFiles::RemoveStale(home.path(), {user.path() + "/", "relative/folder", home.path() + "/data"});
    int expected = 0;
    for (const auto& f : files) {
        expected += f.removed;
        EXPECT_EQ(QFileInfo::exists(f.path), !f.removed) << f.path.toStdString();
    }
    EXPECT_EQ(removed, expected);
    // What the saves create is what the start-up looks for.
    EXPECT_TRUE(TWorkFiles::IsOwnTemporary(
        QFileInfo(TWorkFiles::TempTemplate(user.path() + "/a.slf")).fileName().replace("XXXXXX", "a1b2c3")));
}

