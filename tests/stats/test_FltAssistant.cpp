// The filter assistant: answers for items worked out by hand over the thirty fixture draws, the
// answer only on "返回设置", the back-number box of the three items that use it, a range of one
// draw and one without draws, the bet assistant and the routes of service 2001.
#include "assistant_fixture.h"

#include "TfrmFltAssistant.h"
#include "TfrmHitSort.h"
#include "unt_ChipStream.h"
#include "dv_plugin.h"
#include "unt_DrawGridModel.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_StatChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using dv::TfrmFltAssistant;
using namespace dvtest;

namespace {

class FltAssistant : public AssistantFixture {
protected:
    void SetUp() override {
        AssistantFixture::SetUp();
        dv::TFltAssistant::InstallServices();
    }
    void TearDown() override {
        dv::TFltDialogHooks::SetFltAssistant({});
        dv::TFltDialogHooks::SetHitSort({});
        dv::TFltDialogHooks::SetHitResult({});
        dv::TDllFilter::SetCommHandler(DV_COMM_FLT_ASSISTANT, nullptr);
        AssistantFixture::TearDown();
    }
    // Sets the range of the window (both issues drawn) and refreshes as the user would.
    static void SetRange(TfrmFltAssistant* w, int first, int last) {
        w->cbxIssueMin->setCurrentText(StatIssue(first));
        w->cbxIssueMax->setCurrentText(StatIssue(last));
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
    }
    // min~max of a value per fixture draw over draws first..last (1-based).
    static QString HandRange(int first, int last, const std::function<int(const THandDraw&, int index)>& value) {
        const std::vector<THandDraw> d = HandDraws();
        int mn = INT_MAX, mx = INT_MIN;
        for (int i = first - 1; i < last; ++i) {
            const int v = value(d[size_t(i)], i);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        return QString("%1~%2").arg(mn).arg(mx);
    }
};

TEST_F(FltAssistant, AnswersItemsAsWorkedOutByHand) {
    auto sum = [](const THandDraw& d, int) {
        int s = 0;
        for (int x : d.Front) s += x;
        return s;
    };
    auto first = [](const THandDraw& d, int) { return d.Front[0]; };
    auto oddAll = [](const THandDraw& d, int) {
        int n = 0;
        for (int x : d.Front) n += x % 2;
        for (int x : d.Back) n += x % 2;
        return n;
    };
    struct Case {
        QString name, condition;
        int first, last;
        std::function<int(const THandDraw&, int)> value;
    };
    const std::vector<Case> cases = {
        {"常用过滤", "R|号码和值", 1, 30, sum},
        {"常用过滤", "R|号码和值", 11, 20, sum},
        {"号码走势", "第1位", 1, 30, first},
        {"号码走势", "第1位", 16, 16, first},  // one draw: its value twice
        {"常用过滤", "B|奇号个数", 1, 30, oddAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "(" + c.condition + ") " + QString::number(c.first)).toStdString());
        const QString expected = HandRange(c.first, c.last, c.value);
        ScriptedModal modal;
        modal.onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TfrmFltAssistant*>(d);
            EXPECT_TRUE(w);
            if (!w) return int(QDialog::Rejected);
            SetRange(w, c.first, c.last);
            EXPECT_TRUE(w->LastReportOk());
            EXPECT_EQ(w->edtFltCon->text(), expected);
            EXPECT_EQ(w->edtFltSet->text(), c.name + "(" + c.condition + ")");
            EXPECT_EQ(w->GridModel()->rowCount(), c.last - c.first + 1);
            w->btnOneFltOk->click();
            return w->result();
        });
        EXPECT_EQ(dv::TFltDialogHooks::ShowFltAssistant(c.name, c.condition, 0), expected);
    }
}

// The pattern, feature and pair items answer with their table's summary, shown as a page.
TEST_F(FltAssistant, TableItemsAnswerWithTheTablesSummary) {
    struct Case {
        QString name, condition, expected;
    };
    const std::vector<Case> cases = {
        {"号码和值组合统计", "YYYnnnn", "15,16,17,21,30,39"},
        {"号码差值组合统计", "YYYnnnn", "1,2,9,18"},
        {"数字特征过滤", "数字奇偶特征:10111*", "共计：2 个开奖结果, 其中有：1 个匹配, 匹配比率为：50%"},
        {"号码组合过滤", "/4*2", "共计：2 个开奖结果, 其中有：0 个匹配, 匹配比率为：0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ScriptedModal modal;
        modal.onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TfrmFltAssistant*>(d);
            SetRange(w, 15, 16);
            EXPECT_FALSE(w->ChartShown());
            EXPECT_TRUE(w->pnlChartTool->isHidden()) << "no chart views for a table item";
            w->btnOneFltOk->click();
            return w->result();
        });
        EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant(c.name, c.condition, 0), c.expected);
    }
}

TEST_F(FltAssistant, OnlyReturnAnswersAndItGivesWhatTheUserEdited) {
    for (const bool ok : {true, false}) {
        ScriptedModal modal;
        modal.onDialog([ok](QDialog* d) {
            auto* w = qobject_cast<TfrmFltAssistant*>(d);
            EXPECT_EQ(w->windowTitle(), "过滤助手");
            EXPECT_EQ(w->Label9->text(), "历史数据统计");
            EXPECT_TRUE(w->chkIncBlue->isHidden());
            EXPECT_EQ(w->HelpContext, 611);
            w->edtFltCon->setText("100~120");
            (ok ? w->btnOneFltOk : w->btnOneFltCancel)->click();
            return w->result();
        });
        EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant("常用过滤", "R|号码和值", 0), ok ? "100~120" : "");
    }
}

// "号码遗传过滤" repeats of the draw before: with "包含蓝球" the back numbers count too.
TEST_F(FltAssistant, InheritanceShowsTheBackNumberBoxAndItChangesTheValues) {
    auto repeats = [](bool back) {
        return [back](const THandDraw& d, int i) {
            if (i == 0) return 0;
            static const std::vector<THandDraw> draws = HandDraws();
            const THandDraw& prev = draws[size_t(i - 1)];
            return SharedCount(d.Front, prev.Front) + (back ? SharedCount(d.Back, prev.Back) : 0);
        };
    };
    ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TfrmFltAssistant*>(d);
        w->show();
        EXPECT_FALSE(w->chkIncBlue->isHidden());
        w->chkIncBlue->setChecked(true);
        SetRange(w, 2, 30);
        EXPECT_EQ(w->edtFltCon->text(), HandRange(2, 30, repeats(true)));
        w->chkIncBlue->setChecked(false);
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
        EXPECT_EQ(w->edtFltCon->text(), HandRange(2, 30, repeats(false)));
        grabToPng(w, "fltassistant_inherit");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant("号码遗传过滤", "YC0", 622), HandRange(2, 30, repeats(false)));
}

// The average-hit item names the draws and the media on its chart; the item text keeps the
// condition.
TEST_F(FltAssistant, AverageHitCaptionOnTheChart) {
    ScriptedModal modal;
    modal.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltAssistant*>(d);
        EXPECT_EQ(w->edtFltSet->text(), "平均命中过滤(01 02 03 04 05 + 01 02)");
        EXPECT_EQ(w->Chart1->Title(), "平均命中过滤(历史开奖-当前媒体)\r\n ");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant("平均命中过滤", "01 02 03 04 05 + 01 02", 0), "");
    EXPECT_EQ(modal.texts(), QStringList{"frmFltAssistant"});
}

// A range without draws proposes nothing and says why; an item the statistics do not know is
// refused before any window opens.
TEST_F(FltAssistant, EmptyRangeAndUnknownItem) {
    ScriptedModal modal;
    modal.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltAssistant*>(d);
        w->cbxIssueMin->setCurrentText(StatIssue(31));
        w->cbxIssueMax->setCurrentText(StatIssue(31));
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
        EXPECT_EQ(w->edtFltCon->text(), "");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant("号码走势", "第1位", 0), "");
    EXPECT_EQ(modal.texts(), QStringList({"frmFltAssistant", "所选期号范围内没有开奖数据，无法给出统计结果！"}));

    ScriptedModal refused;
    EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant("没有的过滤", "x", 0), "");
    EXPECT_EQ(refused.texts(), QStringList{"对不起，“没有的过滤”没有可以统计的历史数据！"});

    // A condition the item cannot read: its warning, and nothing proposed.
    ScriptedModal bad;
    bad.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltAssistant*>(d);
        EXPECT_FALSE(w->LastReportOk());
        EXPECT_EQ(w->edtFltCon->text(), "");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(dv::TFltAssistant::ShowFltAssistant("号码遗传过滤", "YCx", 0), "");
    ASSERT_EQ(bad.texts().size(), 2);
    EXPECT_TRUE(bad.texts()[0].startsWith("统计项目“号码遗传过滤(YCx)”的参数有误")) << bad.texts()[0].toStdString();
}

// The bet assistant: the same window to look at, without "返回设置".
TEST_F(FltAssistant, BetAssistantOfTheSmartPicks) {
    ScriptedModal modal;
    modal.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltAssistant*>(d);
        w->show();
        EXPECT_EQ(w->windowTitle(), "投注助手");
        EXPECT_EQ(w->Label9->text(), "智能选号");
        EXPECT_TRUE(w->btnOneFltOk->isHidden());
        EXPECT_TRUE(w->LastReportOk());
        EXPECT_EQ(w->edtFltSet->text(), "红球黄金分割选号([10,3])");
        EXPECT_FALSE(w->Chart1->Points(0).empty());
        grabToPng(w, "chipassistant");
        return int(QDialog::Rejected);
    });
    dv::TChipAssistant::ShowChipAssistant("红球黄金分割选号", "[10,3]");
    EXPECT_EQ(modal.texts(), QStringList{"frmFltAssistant"});
}

// Service 2001 and the dialogs' hook: the two hit sort names open the hit sort windows on the
// compound list, everything else the assistant.
TEST_F(FltAssistant, Service2001RoutesToTheHitSortWindows) {
    ::TChipStream stream(programFolder() + "/~hitsort_route.tmp");
    stream.Clear();
    stream.AppendChipText("01 02 03 04 05 + 01 02");
    dv::TfrmHitSort::SetResultStream([&] { return &stream; });
    for (const QString item : {"媒体命中投注统计", "投注命中媒体统计"}) {
        ScriptedModal modal;
        modal.onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), item == "媒体命中投注统计" ? "frmHitSort" : "frmHitResult");
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(dv::TDllFilter::CommCall(DV_COMM_FLT_ASSISTANT, item, "01 02 03 04 05 06 + 01 02", 0), "");
        EXPECT_EQ(modal.requests().size(), 1);
    }
    ScriptedModal modal;
    modal.onDialog([](QDialog* d) {
        auto* w = qobject_cast<TfrmFltAssistant*>(d);
        w->edtFltCon->setText("3~9");
        w->btnOneFltOk->click();
        return w->result();
    });
    EXPECT_EQ(dv::TDllFilter::CommCall(DV_COMM_FLT_ASSISTANT, "号码走势", "第2位", 0), "3~9");
    dv::TfrmHitSort::SetResultStream({});
}

} // namespace
