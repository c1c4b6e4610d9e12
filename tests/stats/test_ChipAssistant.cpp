// The league statistics pages: one modeless window, the team pairs of the current issue when the
// football tables exist, empty reports that say so, and the export loop.
#include "stat_window_fixture.h"

#include "TfrmChipAssistant.h"
#include "unt_StatChart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

using dv::TfrmChipAssistant;

namespace {

// Runs the league statistics window against the fixture's database, with 2024031 as the current
// issue. Without the football tables the window must fall back to default group captions and
// reports that carry the empty note; with them, the rows joined through MatchID name the first
// three groups. The window is modeless, so the tests drive it directly through its widgets and
// actStatExecute, while a ScriptedModal collects the messages that come up. Tables must be added
// before the window is shown, and windows left open are deleted in TearDown.
class ChipAssistant : public dvtest::StatWindowFixture {
protected:
    // Two of the tests leave their window open, and it was shown without a parent. It has to go
    // before the base class restores CurIssue and takes down the database setup, or the next test
    // would be handed the same window with its old state.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmChipAssistant*>(w)) delete w;
        StatWindowFixture::TearDown();
    }
    // The ASSERT macros return from this helper only; the calling test runs on after a failure.
    void AddFootballTables() {
        ASSERT_TRUE(db_->ExecSQL("CREATE TABLE FL_Player (LotIssue TEXT, ItemID INTEGER, MatchID INTEGER, "
                                 "HostTeam TEXT, VisitTeam TEXT)"));
        ASSERT_TRUE(db_->ExecSQL("CREATE TABLE FT_MatchInfo (MatchID INTEGER, MatchType INTEGER, HostTeam INTEGER, "
                                 "VisitTeam INTEGER)"));
        // Item 2 goes in before item 1, so a list that comes out as 1, 2 was ordered by ItemID and
        // not by insertion. The 2024030 row must not show up, which leaves two pairs for 2024031.
        ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Player VALUES ('2024031', 2, 702, '拜仁', '多特'), "
                                 "('2024031', 1, 701, '国际米兰', '尤文图斯'), ('2024030', 1, 600, '甲', '乙')"));
        // MatchID links the tables: 701 gives type 1 with teams 11 and 12, 702 gives type 2 with
        // teams 21 and 22.
        ASSERT_TRUE(db_->ExecSQL("INSERT INTO FT_MatchInfo VALUES (701, 1, 11, 12), (702, 2, 21, 22)"));
    }
    static QStringList Captions(const TfrmChipAssistant& w) {
        QStringList out;
        for (int i = 0; i < w.grpbLeft->count(); ++i) out << w.grpbLeft->itemText(i);
        return out;
    }
};

TEST_F(ChipAssistant, OneModelessWindowWithEmptyReportsThatSaySo) {
    dvtest::ScriptedModal modal;
    // QPointer turns null when the window is destroyed, which the last check of this test relies
    // on.
    QPointer<TfrmChipAssistant> w = TfrmChipAssistant::ShowChipAssistant(nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "frmChipAssistant");
    EXPECT_EQ(w->windowTitle(), "投注助手");
    EXPECT_EQ(w->Label9->text(), "联赛数据统计");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(TfrmChipAssistant::ShowChipAssistant(nullptr), w.data()) << "the open window is reused";
    // No football tables here: no pairs, the default captions, and the reason kept.
    EXPECT_TRUE(w->Teams().empty());
    EXPECT_FALSE(w->TeamError().isEmpty());
    EXPECT_EQ(Captions(*w), QStringList({"主队 VS 客队", "主队 - 主队", "客队 - 客队", "意大利甲级联赛统计",
                                         "德国甲级联赛统计", "英国超级联赛统计"}));
    EXPECT_EQ(w->cbxSeason->currentText(), "2003001");
    EXPECT_TRUE(w->dtpStart->isHidden());
    w->cbxKind->setCurrentText("时间");
    EXPECT_FALSE(w->dtpStart->isHidden());
    EXPECT_TRUE(w->cbxSeason->isHidden());
    EXPECT_EQ(w->dtpStart->date(), QDate::currentDate().addYears(-1));
    EXPECT_TRUE(w->dtpEnd->isReadOnly());

    // A record item: the empty page; a trend item: the empty chart; the table view: the page.
    w->actStatExecute(1, "主客队历史交手记录", QString());
    EXPECT_FALSE(w->ChartShown());
    EXPECT_TRUE(w->webStat->toPlainText().contains(TfrmChipAssistant::EmptyNote()));
    EXPECT_EQ(w->lblInfo->text(), TfrmChipAssistant::InfoText2());
    w->actStatExecute(100021, "主队主场进球走势", QString());
    EXPECT_TRUE(w->ChartShown());
    for (int i = 0; i < dv::TStatChartView::kSeriesCount; ++i) EXPECT_TRUE(w->Chart1->Points(i).empty());
    EXPECT_TRUE(w->Chart1->Title().contains(TfrmChipAssistant::EmptyNote()));
    dvtest::grabToPng(w.data(), "league_chart");
    w->btnHtmlTable->click();
    EXPECT_FALSE(w->ChartShown());
    EXPECT_TRUE(WorkPage().contains(TfrmChipAssistant::EmptyNote()));
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();

    // It frees itself when closed.
    w->close();
    // The deletion is only posted as a deferred event, and no event loop runs here to deliver it,
    // so it is sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ChipAssistant, TeamPairsOfTheCurrentIssueNameTheGroups) {
    AddFootballTables();
    dvtest::ScriptedModal modal;
    TfrmChipAssistant* w = TfrmChipAssistant::ShowChipAssistant(nullptr);
    ASSERT_EQ(w->Teams().size(), 2u);
    EXPECT_EQ(w->Teams()[0].MatchType, 1);
    EXPECT_EQ(w->Teams()[1].HostTeam, 21);
    ASSERT_EQ(w->lstTeam->count(), 2);
    EXPECT_EQ(w->lstTeam->item(0)->text(), "[1] 国际米兰 VS 尤文图斯");
    EXPECT_EQ(w->lstTeam->item(1)->text(), "[2] 拜仁 VS 多特");
    // The first pair names the groups before any row is selected.
    EXPECT_EQ(Captions(*w).mid(0, 3), QStringList({"国际米兰 VS 尤文图斯", "主队 - 国际米兰", "客队 - 尤文图斯"}));
    w->lstTeam->setCurrentRow(1);
    EXPECT_EQ(Captions(*w).mid(0, 3), QStringList({"拜仁 VS 多特", "主队 - 拜仁", "客队 - 多特"}));
    dvtest::grabToPng(w, "league_teams");
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST_F(ChipAssistant, ExportWalksTheReportActions) {
    dvtest::ScriptedModal modal;
    TfrmChipAssistant* w = TfrmChipAssistant::ShowChipAssistant(nullptr);
    w->actStatExecute(11, "主队主场战绩", QString());
    const QString www = dvtest::programFolder() + "/soft/www/";
    // Pages of an earlier run are removed, so those read below can only come from this export.
    QDir(www).removeRecursively();
    w->btnCreateAll->click();
    const auto& actions = TfrmChipAssistant::ActionItems();
    ASSERT_EQ(actions.size(), 25u);
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith("恭喜，历史数据统计网页生成成功！\r\n\r\n网页数量：25\r\n保存路径："));
    for (size_t n = 0; n < actions.size(); ++n) {
        // The index in the action list numbers the files: at index 3, a tag of 1000 or more gives
        // match3.htm with pic/VTR3.png, a lower one hisstat3.htm.
        if (actions[n].Tag >= 1000) {
            const QString page = dvtest::ReadPage(www + QString("match%1.htm").arg(n));
            EXPECT_TRUE(page.contains(QString("<img src=\"pic/VTR%1.png\">").arg(n))) << n;
            // QImage is null for a missing file as well as for one it cannot decode.
            EXPECT_FALSE(QImage(www + QString("pic/VTR%1.png").arg(n)).isNull()) << n;
        } else {
            EXPECT_TRUE(dvtest::ReadPage(www + QString("hisstat%1.htm").arg(n)).contains(TfrmChipAssistant::EmptyNote())) << n;
        }
    }
    EXPECT_EQ(w->ItemID, 11) << "back to the item shown before";
}

} // namespace
