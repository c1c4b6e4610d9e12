// The last-digit type filter (marks of an indicator's last digit against a pattern) and the
// remainder ratio filter (numbers per remainder against statements): hand-worked tables,
// malformed lines, random bets against plain loops, batch fitting, the ".flt" key.
#include "condition_count_cases.h"

#include "TGwTypeFilter.h"
#include "TModScaleFilter.h"
#include "TfrmFltBase.h"
#include "dv_test_support.h"
#include "unt_LotFunc.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QTemporaryDir>

using namespace dvtest;

TEST(GwTypeFilter, CountsTheMarksOfTheLastDigitThatAgreeWithThePattern) {
    // marks of 3: odd, below 5, prime, 阴, remainder 0, middle
    EXPECT_EQ(dv::TGwTypeFilter::TailMarks(3), "101101");
    EXPECT_EQ(dv::TGwTypeFilter::TailMarks(8), "010022");
    EXPECT_EQ(dv::TGwTypeFilter::TailMarks(0), "000100");
    // front sum 23 (last digit 3), with the back numbers 34 (4: marks 000111), back alone 11
    const char* bet = "01 02 03 04 13 + 05 06";
    ExpectValues<dv::TGwTypeFilter>({
        {"YYYYYnn-号码和值|1*0**2:1", bet, 1, 0},
        {"YYYYYnn-号码和值|1*0**2:2,3", bet, 1, 1},
        {"YYYYYnn-号码和值|101101:6", bet, 6, 0},
        {"YYYYYnn-号码和值|******:0", bet, 0, 0},
        {"YYYYYnn-号码和值|1011011:6", bet, 6, 0},  // a seventh place never agrees
        {"YYYYYnn-号码和值|:0", bet, 0, 0},
        {"号码和值|101101:3", bet, 3, 0},           // no mask: all seven numbers
        {"YYYYYYY-号码和值|000111:6", bet, 6, 0},
        {"nnnnnYY-号码和值|101010:6", bet, 6, 0},   // 11: odd, small, prime, 阳, 1, small
        {"YYYYYnn-尾数和值|1*****:1", bet, 1, 0},   // 1+2+3+4+3 = 13
        {"YYYYYnn-号码和值|1*****:1\r\nYYYYYnn-号码和值|0*****:1", bet, 0, 1},
    });
    auto f = Prepared<dv::TGwTypeFilter>("YYYYYnn-号码和值|1*0**2:2");
    EXPECT_EQ(f->CountDependsOn(), kFrontMaskBits);
    const dv::TOneDebugResult line = Explained(*f, bet);
    EXPECT_EQ(line.Caption, "YYYYYnn-号码和值|1*0**2:2");
    EXPECT_EQ(line.Value, "1");
    EXPECT_EQ(line.Verdict, 1);
    EXPECT_EQ(Prepared<dv::TGwTypeFilter>("号码和值|1*0**2:2")->CountDependsOn() & kBackMaskBits, kBackMaskBits);
}

TEST(ModScaleFilter, CountsTheRemainderStatementsThatHold) {
    ExpectValues<dv::TModScaleFilter>({
        // remainders 3 0 3 2 5: one 0, two 3s
        {"R10|0=1,3=2:2", "03 10 13 22 35 + 01 02", 2, 0},
        {"R10|0=1,3=2,5=2:1,2", "03 10 13 22 35 + 01 02", 2, 0},
        {"R10|0=2:0", "03 10 13 22 35 + 01 02", 0, 0},
        {"B10|0=1,3=2:2", "03 10 13 22 35 + 03 10", 0, 1}, // the back numbers add a 3 and a 0
        {"B3|0=0:1", "01 02 04 05 07 + 03 08", 0, 1},      // 03 among the back numbers
        {"R3|0=0:1", "01 02 04 05 07 + 03 08", 1, 0},
        {"b3|0=1:1", "01 02 04 05 07 + 03 08", 1, 0},
        {"R1|0=5:1", "01 02 04 05 07 + 03 08", 1, 0},      // every number leaves 0
        {"R40|35=1,1=1:2", "01 02 04 05 35 + 03 08", 2, 0},
        {"R2|1=3:1\r\nR2|0=3:1", "01 02 04 05 07 + 03 08", 0, 1},
    });
    EXPECT_EQ(Prepared<dv::TModScaleFilter>("R10|0=1:1")->CountDependsOn(), kFrontMaskBits);
    EXPECT_EQ(Prepared<dv::TModScaleFilter>("B10|0=1:1")->CountDependsOn() & kBackMaskBits, kBackMaskBits);
}

// No division by a zero divisor and no remainder outside the counts: such lines, and lines
// read only in part, fail preparation with their number.
TEST(TailRemainderFilters, MalformedLinesFailPreparationNamingTheLine) {
    ExpectInvalidLines<dv::TGwTypeFilter>({
        {"YYYYYnn-号码和|1*0**2:1", "YYYYYnn-号码和|1*0**2:1"},
        {"YYYYYnn-号码匹配过滤|1*0**2:1", "YYYYYnn-号码匹配过滤|1*0**2:1"},
        {"YYYYY-号码和值|1*0**2:1", "YYYYY-号码和值|1*0**2:1"},
        {"号码和值1*0**2:1", "号码和值1*0**2:1"},
        {"号码和值|1*0**2", "号码和值|1*0**2"},
        {"号码和值|1x0**2:1", "号码和值|1x0**2:1"},
        {"号码和值|1*0**2:a", "号码和值|1*0**2:a"},
    });
    ExpectInvalidLines<dv::TModScaleFilter>({
        {"R", "R"},                       {"X10|0=1:1", "X10|0=1:1"},
        {"R0|0=1:1", "R0|0=1:1"},         {"R-2|0=1:1", "R-2|0=1:1"},
        {"Rx|0=1:1", "Rx|0=1:1"},         {"R10|10=1:1", "R10|10=1:1"},
        {"R10|-1=1:1", "R10|-1=1:1"},     {"R10|0=1", "R10|0=1"},
        {"R10 0=1:1", "R10 0=1:1"},       {"R10|0:1", "R10|0:1"},
        {"R10|0=a:1", "R10|0=a:1"},       {"R10|:1", "R10|:1"},
        {"R10|0=1:q", "R10|0=1:q"},       {"E|0-1", ""},
    });
}

TEST(TailRemainderFilters, RandomBetsCountLikeAPlainLoop) {
    const QStringList gw = {"YYYYYnn-号码和值|1*0**2:1", "YnYnYYn-尾数和值|0120*1:1", "号码和值|******:0",
                            "nnnnnYY-邻号间距和|11*0:1", "nnnnnYY-第1位号码(前1)|1*1:1", "nnnnnYY-AC值|*0*2:0,1",
                            "nnnnnYn-号码和值|0*1:1"};
    ExpectValuesLikeReference<dv::TGwTypeFilter>(gw.join("\r\n"), [&](int line, const TBinChipD& c) {
        const QString& l = gw[line];
        const int dash = int(l.indexOf('-')), bar = int(l.indexOf('|')), colon = int(l.indexOf(':'));
        dv::TPosMask mask{};
        dv::TLtcFuncBase::ParseMask(dash > 0 ? l.left(dash) : QString("YYYYYYY"), mask);
        const int id = dv::TLotFunc::GetIndexID(l.mid(dash + 1, bar - dash - 1));
        return dv::TLotFunc::CountSameChars(dv::TLotFunc::GetTailFeature(id, c, mask), l.mid(bar + 1, colon - bar - 1));
    });
    ExpectValuesLikeReference<dv::TModScaleFilter>("R10|0=0,3=1,5=2:1\r\nB4|0=2,1=1,3=0:1", [](int line, const TBinChipD& c) {
        const int d = line == 0 ? 10 : 4;
        const int n = line == 1 && c[5] && c[6] ? 7 : 5;
        int count[10] = {};
        for (int i = 0; i < n; ++i) ++count[c[i] % d];
        if (line == 0) return (count[0] == 0) + (count[3] == 1) + (count[5] == 2);
        return (count[0] == 2) + (count[1] == 1) + (count[3] == 0);
    });
}

TEST(TailRemainderFilters, BatchFittingListsTheCountsOfTheReferenceBets) {
    // front sums 23, 57, 111: last digits 3 (101101), 7 (111112), 1 (101010): 6, 3, 3 agree
    dv::TBatFltSet set = FitSet({"01 02 03 04 13 + 05 06", "03 04 05 17 28 + 02 09", "11 13 19 33 35 + 05 07"});
    dv::TGwTypeFilter gw;
    QStringList lines = {"YYYYYnn-号码和值|101101:0"};
    EXPECT_EQ(gw.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "YYYYYnn-号码和值|101101:3,6");
    dv::TModScaleFilter mod;
    // remainders by 3 of the front numbers: 1 2 0 1 1 / 0 1 2 2 1 / 2 1 1 0 2
    lines = QStringList{"R3|0=1,1=3,2=1:0", "B3|0=1:0"};
    EXPECT_EQ(mod.BatchFit(lines, set), 2);
    EXPECT_EQ(lines[0], "R3|0=1,1=3,2=1:1,3");
    EXPECT_EQ(lines[1], "B3|0=1:0,1"); // the back numbers add 6; 9; none
}

// A saved ".flt" file names the type by its type name, even under the dialog's own caption,
// and filter sets read from it make a remainder ratio filter.
TEST(ModScaleFilter, SingleFilterFilesKeyTheTypeByItsName) {
    dv::RegisterCatalogueFilters();
    class Dialog : public dv::TfrmFltBase {
    public:
        QString GetConditionText() override { return {}; }
        void SetConditionText(const QString&, bool) override {}
    } dialog;
    dv::TModScaleFilter filter;
    ScriptedModal modal;
    modal.onDialog([&](QDialog*) {
        dialog.setWindowTitle("余数比例过滤"); // the caption this type's dialog keeps
        return int(QDialog::Rejected);
    });
    dv::TfrmFltBase::EditFilter(filter, dialog);
    EXPECT_EQ(dialog.TypeKey(), "余数比例");

    QTemporaryDir dir;
    const QString flt = dir.path() + "/ratio.flt";
    TShareFunc::SaveFileText(flt, "[过滤]\r\n" + dialog.TypeKey() + "=E|0-0;R10|0=1,3=2:2\r\n");
    dv::TFilterFactory factory;
    QString error;
    ASSERT_TRUE(factory.LoadFromFile(flt, &error)) << error.toStdString();
    ASSERT_EQ(factory.GetCount(), 1);
    ASSERT_NE(dynamic_cast<dv::TModScaleFilter*>(factory.GetFilter(0)), nullptr);
    ASSERT_TRUE(factory.PrepareAll());
    SetBuffers("03 10 13 22 35 + 01 02");
    EXPECT_FALSE(factory.IsRejected(dv::TBetText()));
    SetBuffers("03 10 14 22 35 + 01 02");
    EXPECT_TRUE(factory.IsRejected(dv::TBetText()));
}
