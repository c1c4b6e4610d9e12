// The tolerance assistant window: opened for one filter by the dialogs' hook, for the whole set,
// and for a plug-in through service 2002; the three views of one count, the answer only on
// "返回设置", and the back-number box kept in the settings.
#include "assistant_fixture.h"

#include "../filter/plugin_test_support.h"
#include "TfrmFltErrAssistant.h"
#include "dv_plugin.h"
#include "unt_DrawGridModel.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_StatChart.h"
#include "unt_StatPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using dv::TfrmFltErrAssistant;
using namespace dvtest;

namespace {

class FltErrAssistant : public AssistantFixture {
protected:
    void SetUp() override {
        AssistantFixture::SetUp();
        TfrmFltErrAssistant::InstallServices();
    }
    void TearDown() override {
        dv::TFltDialogHooks::SetErrAssistant({});
        dv::TDllFilter::SetCommHandler(DV_COMM_ERR_ASSISTANT, nullptr);
        TfrmFltErrAssistant::SetFilterFactory({});
        AssistantFixture::TearDown();
    }
    // Earlier draws sharing exactly two front numbers, for draws 2..30.
    static std::vector<int> SharedTwo() {
        const std::vector<THandDraw> d = HandDraws();
        std::vector<int> out;
        for (size_t i = 1; i < d.size(); ++i) {
            int n = 0;
            for (size_t j = 0; j < i; ++j) n += SharedCount(d[i].Front, d[j].Front) == 2;
            out.push_back(n);
        }
        return out;
    }
};

TEST_F(FltErrAssistant, OneFilterShowsItsCountsThreeWaysAndAnswersOnReturn) {
    dv::TFilterFactory factory;
    dv::TFilter* kj = factory.CreateFilter("开奖历史过滤");
    kj->FltText = "D2";
    ASSERT_TRUE(kj->Prepare());
    const std::vector<int> hand = SharedTwo();  // the default range: 2024002 up to 2024031
    const auto [mn, mx] = std::minmax_element(hand.begin(), hand.end());
    const QString expected = QString("%1~%2").arg(*mn).arg(*mx);

    ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TfrmFltErrAssistant*>(d);
        EXPECT_TRUE(w);
        if (!w) return int(QDialog::Rejected);
        w->resize(1000, 640);
        w->show();
        EXPECT_EQ(w->windowTitle(), "容错助手");
        EXPECT_EQ(w->edtFltSet->text(), "开奖历史过滤 历史容错统计");
        EXPECT_EQ(w->edtFltCon->text(), expected);
        EXPECT_EQ(w->HelpContext, 2001);
        // The trend: one point per listed draw, in range order.
        EXPECT_TRUE(w->ChartShown());
        EXPECT_EQ(w->Chart1->Title(), "开奖历史过滤 容错走势\r\n ");
        std::vector<int> points;
        for (const dv::TChartPoint& p : w->Chart1->Points(0)) points.push_back(int(p.Value));
        EXPECT_EQ(points, hand);
        EXPECT_EQ(w->Chart1->Points(0).front().Label, "24002");
        grabToPng(w, "flterr_trend");
        // The histogram and the table show the same count again without counting again.
        QTest::mouseClick(w->btnChartZFT, Qt::LeftButton);
        EXPECT_EQ(w->CountRuns(), 1);
        int bars = 0;
        for (const dv::TChartPoint& p : w->Chart1->Points(dv::TStatChartView::kBarSeries)) bars += int(p.Value);
        EXPECT_EQ(bars, 29);
        QTest::mouseClick(w->btnHtmlTable, Qt::LeftButton);
        EXPECT_EQ(w->CountRuns(), 1);
        EXPECT_FALSE(w->ChartShown());
        const std::vector<QStringList> rows = PageRows(WorkPage());
        EXPECT_EQ(RowOf(rows, "24030").value(2), QString::number(hand.back()));
        EXPECT_EQ(RowOf(rows, "合计").value(1).left(4), "最小值：");
        grabToPng(w, "flterr_table");
        // The draws beside it, newest first.
        EXPECT_EQ(w->GridModel()->rowCount(), 29);
        EXPECT_EQ(w->GridModel()->Text(0, 0), StatIssue(30));
        EXPECT_EQ(w->GridModel()->Text(0, 1), "03 10 21 28 33+06 09");
        EXPECT_EQ(w->lblGridFooter->text(), "合计    29 条记录");
        // "刷新" counts again.
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
        EXPECT_EQ(w->CountRuns(), 2);
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(dv::TFltDialogHooks::ShowFilterErr(*kj, "开奖历史过滤", 0), expected);
    EXPECT_EQ(modal.texts(), QStringList{"frmFltErrAssistant"});

    // Cancel answers nothing.
    ScriptedModal cancel;
    cancel.onDialog([](QDialog* d) {
        qobject_cast<TfrmFltErrAssistant*>(d)->btnOneFltCancel->click();
        return d->result();
    });
    EXPECT_EQ(dv::TFltDialogHooks::ShowFilterErr(*kj, "开奖历史过滤", 455), "");
}

// "包含后区" unticked and refreshed: the draws are counted without their back numbers, and the
// box's state is the next window's.
TEST_F(FltErrAssistant, BackNumberBoxCountsAgainAndIsKept) {
    ProbeFilter probe;
    probe.FltName = "探针";
    probe.Count = [] { return BufferBackCount(); };
    ScriptedModal modal;
    modal.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltErrAssistant*>(d);
        EXPECT_TRUE(w->chkIncBlue->isChecked());
        EXPECT_EQ(w->chkIncBlue->text(), "包含后区");
        EXPECT_EQ(w->edtFltCon->text(), "2~2");
        w->chkIncBlue->setChecked(false);
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
        EXPECT_EQ(w->edtFltCon->text(), "0~0");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(TfrmFltErrAssistant::ShowFilterErr(probe, "探针", 0), "0~0");
    EXPECT_FALSE(dv::TStatSettings::Ini().ReadBool("LotStat", "IncBlue", true));
    TfrmFltErrAssistant again;
    EXPECT_FALSE(again.chkIncBlue->isChecked());
}

// The whole filter set, and a range without draws: nothing is proposed and the user is told.
TEST_F(FltErrAssistant, WholeSetAndARangeWithoutDraws) {
    dv::TFilterFactory factory;
    auto a = std::make_unique<ProbeFilter>();
    a->FltName = "甲";
    a->Count = [] { return ::CurIssue == StatIssue(30) ? 3 : 1; };
    factory.AddFilter(std::move(a));
    TfrmFltErrAssistant::SetFilterFactory([&] { return &factory; });
    ScriptedModal modal;
    modal.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltErrAssistant*>(d);
        EXPECT_EQ(w->edtFltSet->text(), "总容错 历史总容错统计");
        EXPECT_EQ(w->edtFltCon->text(), "1~3");
        EXPECT_EQ(w->HelpContext, 2001);
        w->cbxIssueMin->setCurrentText(StatIssue(31));
        w->cbxIssueMax->setCurrentText(StatIssue(31));
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
        EXPECT_EQ(w->edtFltCon->text(), "");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(TfrmFltErrAssistant::ShowTotalErr(), "");
    EXPECT_EQ(modal.texts(), QStringList({"frmFltErrAssistant", dv::TFltErrStat::NoDrawsText()}));
}

// Service 2002: a plug-in of the program's filter set reports its own values for the range's
// draws; the answer goes back to the plug-in.
TEST_F(FltErrAssistant, PluginValuesThroughService2002) {
    dv::TFilterFactory factory;
    auto plugin = dv::TDllFilter::CreateDll("测试插件", PluginPath("dvtest_flt_full"));
    ASSERT_TRUE(plugin->IsBound());
    factory.AddFilter(std::move(plugin));
    TfrmFltErrAssistant::SetFilterFactory([&] { return &factory; });
    // The plug-in counts the bet's front numbers among 13 and 15.
    const std::vector<THandDraw> d = HandDraws();
    std::vector<int> hand;
    for (size_t i = 1; i < d.size(); ++i) hand.push_back(SharedCount(d[i].Front, {13, 15}));
    const auto [mn, mx] = std::minmax_element(hand.begin(), hand.end());
    ScriptedModal modal;
    modal.onDialog([&](QDialog* dlg) {
        auto* w = qobject_cast<TfrmFltErrAssistant*>(dlg);
        EXPECT_EQ(w->edtFltSet->text(), "测试插件 历史容错统计");
        std::vector<int> points;
        for (const dv::TChartPoint& p : w->Chart1->Points(0)) points.push_back(int(p.Value));
        EXPECT_EQ(points, hand);
        EXPECT_EQ(w->Stat().Values.front().Result, "10 14 26 27 30+03 12");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(dv::TDllFilter::CommCall(DV_COMM_ERR_ASSISTANT, "测试插件", "禁号:13,15", 0),
              QString("%1~%2").arg(*mn).arg(*mx));
    // A name the set does not hold is said so.
    ScriptedModal missing;
    EXPECT_EQ(dv::TDllFilter::CommCall(DV_COMM_ERR_ASSISTANT, "别的插件", "", 0), "");
    EXPECT_EQ(missing.texts().value(0), "当前过滤条件中没有过滤插件“别的插件”，无法统计它的历史容错！");
}

// A filter that fails while counting is reported; the window stays usable.
TEST_F(FltErrAssistant, AFilterFailingOnTheWayIsReported) {
    ProbeFilter probe;
    probe.ThrowAt = StatIssue(10);
    const QString issue = ::CurIssue;
    ScriptedModal modal;
    EXPECT_EQ(TfrmFltErrAssistant::ShowFilterErr(probe, "探针", 0), "");
    EXPECT_EQ(modal.texts().value(0), "容错统计失败：probe");
    EXPECT_EQ(::CurIssue, issue);
}

} // namespace
