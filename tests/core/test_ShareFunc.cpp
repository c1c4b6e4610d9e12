#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <set>

using dv::ModalKind;

TEST(ShareFunc, MessageBoxesUseCaptionKindAndButtons) {
    dvtest::ScriptedModal modal;
    modal.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    TShareFunc::ShowErrorBox("错误");
    TShareFunc::ShowInfoBox("信息");
    EXPECT_EQ(TShareFunc::AskBox("确定吗？", QMessageBox::Yes | QMessageBox::No), int(QMessageBox::Yes));
    EXPECT_EQ(TShareFunc::ShowWarningBox("警告"), int(QMessageBox::Ok));
    // Unanswered questions come back as No.
    EXPECT_EQ(TShareFunc::AskBox("再问"), int(QMessageBox::No));

    const auto r = modal.requests();
    ASSERT_EQ(r.size(), 5);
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
