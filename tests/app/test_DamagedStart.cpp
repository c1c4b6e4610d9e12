// Starting on damaged files of the program folder: the window comes up and says what is wrong.
#include "TfrmMain.h"
#include "unt_LotteryVar.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(DamagedStart, ADatabaseFileThatIsNoDatabaseIsReported) {
    const QString db = dvtest::programFolder() + "/data/dazezo.db";
    const QString kept = db + ".kept";
    QFile::remove(kept);
    const bool hadDb = QFile::exists(db);
    if (hadDb) {
        ASSERT_TRUE(QFile::rename(db, kept));
    }
    QDir().mkpath(dvtest::programFolder() + "/data");
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    }
    {
        dvtest::ScriptedModal modal;
        dv::TfrmMain w;
        w.show();
        QApplication::processEvents();
        const QStringList texts = modal.texts();
        ASSERT_EQ(texts.size(), 1) << texts.join("\n").toStdString();
        EXPECT_TRUE(texts[0].startsWith("无法打开开奖数据库文件！\r\n" + QDir::toNativeSeparators(db) + "\r\n"))
            << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains("删除或移走该文件后重新启动")) << texts[0].toStdString();
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Error);
        // The window is there, with nothing to pick from.
        auto* issues = w.findChild<QComboBox*>("cbxIssue");
        ASSERT_NE(issues, nullptr);
        EXPECT_EQ(issues->count(), 0);
    }
    QFile::remove(db);
    if (hadDb) {
        ASSERT_TRUE(QFile::rename(kept, db));
    }
    {
        // A sound file says nothing, and the project the damaged start left behind (it knew no
        // issue) does not empty the issue box.
        dvtest::ScriptedModal modal;
        dv::TfrmMain w;
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("\n").toStdString();
        auto* issues = w.findChild<QComboBox*>("cbxIssue");
        ASSERT_NE(issues, nullptr);
        EXPECT_GT(issues->count(), 0);
        EXPECT_FALSE(issues->currentText().isEmpty());
        EXPECT_EQ(::CurIssue, issues->currentText());
    }
}

} // namespace
