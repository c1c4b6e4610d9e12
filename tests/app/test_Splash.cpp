// The start-up picture.
#include "TfrmSplash.h"
#include "dv_test_support.h"
#include "unt_AppPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Splash, ShowsThePictureFromTheProgramFolderOrBesideTheProgram) {
    const QString dir = dvtest::programFolder() + "/soft";
    QDir().mkpath(dir);
    QFile::remove(dir + "/splash.jpg");
    QTemporaryDir nothingShipped;
    // Neither in the program folder nor beside the program: an empty panel.
    dv::TAppPath::OverrideShippedDataFolder(nothingShipped.path());
    {
        dv::TfrmSplash s;
        EXPECT_FALSE(s.HasPicture());
        EXPECT_EQ(s.size(), QSize(512, 318));
    }
    // Only the copy the build put beside the program (the program folder is elsewhere).
    dv::TAppPath::OverrideShippedDataFolder(QString());
    {
        dv::TfrmSplash s;
        EXPECT_TRUE(s.HasPicture());
    }
    // The program folder's own picture.
    dv::TAppPath::OverrideShippedDataFolder(nothingShipped.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DV_BIN_DIR) + "/soft/splash.jpg", dir + "/splash.jpg"));
    dv::TfrmSplash s;
    dv::TAppPath::OverrideShippedDataFolder(QString());
    EXPECT_TRUE(s.HasPicture());
    EXPECT_EQ(s.size(), QSize(512, 318));
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    s.show();
    dvtest::grabToPng(&s, "splash");
    QFile::remove(dir + "/splash.jpg");
}

} // namespace
