// The start-up picture.
#include "TfrmSplash.h"
#include "dv_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Splash, ShowsTheShippedPictureOrAnEmptyPanel) {
    const QString dir = dvtest::programFolder() + "/soft";
    QDir().mkpath(dir);
    QFile::remove(dir + "/splash.jpg");
    {
        dv::TfrmSplash s;
        EXPECT_FALSE(s.HasPicture());
        EXPECT_EQ(s.size(), QSize(512, 318));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(DV_BIN_DIR) + "/soft/splash.jpg", dir + "/splash.jpg"));
    dv::TfrmSplash s;
    EXPECT_TRUE(s.HasPicture());
    EXPECT_EQ(s.size(), QSize(512, 318));
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    s.show();
    dvtest::grabToPng(&s, "splash");
}

} // namespace
