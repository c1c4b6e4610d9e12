// Wildcard patterns: the odd-big-prime pattern, positional digits, digit features.
#include "catalogue_support.h"

#include "TCodeCountFilter.h"
#include "TCodeEigenFilter.h"
#include "TFreeFilter.h"
#include "unt_LotFunc.h"

using namespace dvtest;

// The last column is the number of lines a bet fails. A K line counts when its pattern does not
// fit, a D line when it does, so for the counts 304 "D-\3*4" gives 1 and "K-\3*4" gives 0.
TEST(CodeCountFilter, MatchesTheOddBigPrimePattern) {
    // 01 02 03 04 05: odd 01 03 05, no big number, prime 01 02 03 05: "304"
    const char* bet = "01 02 03 04 05 + 01 03";
    // In the closing row "K-\304" fits and adds 0, "D-\3**" fits and adds 1, and "D-\*1*" fails on
    // the middle 0 and adds 0: 1 in all.
    ExpectCounts<dv::TCodeCountFilter>({
        {"D-\\1*2", bet, 0},
        {"D-\\3*4", bet, 1},
        {"d-\\3**", bet, 1},
        {"K-\\3*4", bet, 0},
        {"K-\\***", bet, 0},
        {"K-\\****", bet, 1}, // four characters never match three counts
        {"D-\\****", bet, 0},
        {"K-/5*6", bet, 0},   // with the back numbers 01 03: odd 5, prime 6
        {"K-/5*5", bet, 1},
        {"K-/7**", "01 03 05 07 09 + 01 03", 0}, // seven numbers can reach 7
        {"K-x3*4", bet, 0},   // any character but "/" counts the front only
        {"K-\\304\r\nD-\\3**\r\nD-\\*1*", bet, 1},
    });
    EXPECT_EQ(Explained(*Prepared<dv::TCodeCountFilter>("K-\\***"), bet).Value, "304");
    // Five big even numbers, none prime, give "050"; the back numbers 01 02 would have made it
    // "152".
    EXPECT_EQ(Explained(*Prepared<dv::TCodeCountFilter>("K-\\***"), "20 22 24 26 28 + 01 02").Value, "050");
    // A line without a pattern is refused instead of removing every bet.
    ExpectInvalid<dv::TCodeCountFilter>({"K\\3*4", "-K\\3", "D-", "D-\\", "D-\\   "});
    // The middle place is "*", so the reference compares only the first and third counts, and
    // returns 0 on a fit because the line is a K line.
    ExpectLikeReference<dv::TCodeCountFilter>("K-\\2*1", [](const TBinChipD& c) {
        const QString p = dv::TLotFunc::GetCountPattern(c, false);
        return p[0] == u'2' && p[2] == u'1' ? 0 : 1;
    });
    EXPECT_EQ(Prepared<dv::TCodeCountFilter>("K-\\2*1")->CountDependsOn(), kFrontMaskBits);
    // "/" brings the back numbers into the counts, so a dependency on the front alone would be
    // wrong here.
    EXPECT_EQ(Prepared<dv::TCodeCountFilter>("K-/2*1")->CountDependsOn(), kChipAllBits);
}

// The pattern is compared character by character from the start of the bet text, so spaces and "+"
// must stand in their places. A shorter pattern leaves the rest open: "0" asks only for a first
// number below 10.
TEST(FreeFilter, MatchesTheBetTextPositionByPosition) {
    // In the last row 01 fits "0*" (0), 35 fits the D line's "3*" (1) and 02 misses the K line's
    // "1*" (1), which makes 2.
    ExpectCounts<dv::TFreeFilter>({
        {"K-*3 ** ** ** *8 + ** **", "03 12 20 25 28 + 01 02", 0},
        {"K-*3 ** ** ** *8 + ** **", "04 12 20 25 28 + 01 02", 1},
        {"D-*3 ** ** ** *8 + ** **", "13 15 20 25 28 + 01 02", 1},
        {"K-*1 *2 *3 *4 *5 + *6 *7", "11 12 13 14 15 + 06 07", 0}, // the last-digit line 1234567
        {"K-*1 *2 *3 *4 *5 + *6 *7 *8", "11 12 13 14 15 + 06 07", 1}, // longer than a bet text
        {"K-** ** ** ** ** + ** **", "11 12 13 14 15 + 06 07", 0},
        {"K-**x** ** ** ** + ** **", "11 12 13 14 15 + 06 07", 1}, // layout broken: never
        {"K-0", "01 12 13 14 15 + 06 07", 0},
        {"K-0", "12 13 14 15 16 + 06 07", 1},
        {"K-** ** ** ** ** + 1* **", "01 02 03 04 05 + 10 12", 0},
        {"K-** ** ** ** ** + 1* **", "01 02 03 04 05 + 09 12", 1},
        {" K-3* ", "30 31 32 33 35 + 01 02", 0}, // the line is trimmed
        {"K-0* ** ** ** **\r\nD-** ** ** ** 3*\r\nK-** 1*", "01 02 03 04 35 + 01 02", 2},
    });
    auto f = Prepared<dv::TFreeFilter>("K-*3");
    // The value tells whether the pattern fits, not how many lines failed.
    EXPECT_EQ(Explained(*f, "03 12 20 25 28 + 01 02").Value, "匹配");
    EXPECT_EQ(Explained(*f, "04 12 20 25 28 + 01 02").Value, "不匹配");
    EXPECT_EQ(f->CountDependsOn(), kFrontMaskBits);
    // The only digit asked for stands in the first back number, so the front alone cannot decide
    // this line.
    EXPECT_EQ(Prepared<dv::TFreeFilter>("K-** ** ** ** ** + *1")->CountDependsOn(), kChipAllBits);
    ExpectInvalid<dv::TFreeFilter>({"K*3", "K-", "K-   "});
    const QString pattern = "*3 *5 ** 2* ** + 0* *1";
    ExpectLikeReference<dv::TFreeFilter>("D-" + pattern, [&](const TBinChipD& c) {
        // Numbers are padded to two digits, since one missing zero would shift every later
        // character against the pattern.
        QString text = QString::asprintf("%02d %02d %02d %02d %02d + %02d %02d", c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
        return dv::TLtcFuncBase::MatchWildcard(pattern, text) ? 1 : 0;
    });
    // A bet text of another form is matched as text.
    FltChipF = Bet("01 02 03 04 05 + 01 02").Record();
    FltChipF[5] = FltChipF[6] = 0;
    // Runs after the back numbers are cleared, so that the decoded numbers agree with the record.
    TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
    EXPECT_EQ(Prepared<dv::TFreeFilter>("K-01 02")->GetStatErrCount(dv::TBetText("01 02 03 04 05")), 0);
    // The text ends after 14 characters while the pattern goes on to the "+", so it cannot fit and
    // the K line counts.
    EXPECT_EQ(Prepared<dv::TFreeFilter>("K-01 02 03 04 05 + ")->GetStatErrCount(dv::TBetText("01 02 03 04 05")), 1);
}

// A feature string has one mark per number, five front and then two back. For 01 02 04 05 07 + 01
// 02 the odd marks are 1001110, so "1*0****" fits: place one is 1 and place three is 0.
TEST(CodeEigenFilter, MatchesTheFeatureStringOfTheBet) {
    ExpectCounts<dv::TCodeEigenFilter>({
        {"K-数字奇偶特征:1*0****", "01 02 04 05 07 + 01 02", 0},
        {"K-数字奇偶特征:1*0****", "02 03 04 05 07 + 01 02", 1},
        {"数字奇偶特征:1******", "01 02 04 05 07 + 01 02", 1}, // no prefix: delete
        {"k-数字质合特征:1111111", "01 02 03 05 07 + 02 03", 0}, // 1 counts as prime
        {"K-数字012路特征:012****", "03 04 05 09 12 + 01 02", 0},
        {"K-尾号质合特征:*****10", "03 04 05 09 12 + 07 10", 0},
        {"K-尾号大小特征:00011**", "01 02 03 15 29 + 07 10", 0},
        {"K-尾号012路特征:0120***", "03 04 05 09 12 + 07 10", 0},
        {"K-尾号阴阳特征:1010***", "03 05 06 11 12 + 07 10", 0},
        {"K-数字奇偶特征:1*0*****", "01 02 04 05 07 + 01 02", 1}, // eight characters never match
        {"K-号码和值:1******", "01 02 04 05 07 + 01 02", 0},     // not a feature: never counts
        {"K-数字奇偶特征:1\r\nD-数字奇偶特征:*1\r\nK-尾号大小特征:0", "01 02 04 05 07 + 01 02", 0},
        {"K-数字奇偶特征:1\r\nD-数字奇偶特征:*0\r\nK-尾号大小特征:1", "01 02 04 05 07 + 01 02", 2},
    });
    // The line prepares but leaves no condition behind, which is why its row above gives 0.
    EXPECT_EQ(Prepared<dv::TCodeEigenFilter>("K-号码和值:1")->ConditionCount(), 0);
    EXPECT_EQ(Explained(*Prepared<dv::TCodeEigenFilter>("K-数字奇偶特征:0"), "01 02 04 05 07 + 01 02").Value, "不匹配");
    EXPECT_EQ(Prepared<dv::TCodeEigenFilter>("K-数字奇偶特征:1*0**")->CountDependsOn(), kFrontMaskBits);
    // Place seven is the second back number; in the line before, the last mark asked for is place
    // three, still in the front.
    EXPECT_EQ(Prepared<dv::TCodeEigenFilter>("K-数字奇偶特征:******1")->CountDependsOn(), kChipAllBits);
    // A missing colon or an empty pattern is refused, and so is the name 奇偶特征, although 号码和值 above
    // is accepted without a condition.
    ExpectInvalid<dv::TCodeEigenFilter>({"K-数字奇偶特征1*0", "K-奇偶特征:1*", "K-数字奇偶特征:", "数字奇偶特征: "});
    // The order must follow the feature ids 71 to 77, because the loop picks a name by id - 71 and
    // hands the same id to GetFeatureStr.
    const char* names[] = {"数字奇偶特征", "数字质合特征", "数字012路特征", "尾号质合特征",
                           "尾号大小特征", "尾号012路特征", "尾号阴阳特征"};
    for (int id = 71; id <= 77; ++id) {
        const QString pattern = "1*0*21*";
        const QString line = "D-" + QString::fromUtf8(names[id - 71]) + ":" + pattern;
        ExpectLikeReference<dv::TCodeEigenFilter>(line, [&](const TBinChipD& c) {
            return dv::TLtcFuncBase::MatchWildcard(pattern, dv::TLotFunc::GetFeatureStr(id, c)) ? 1 : 0;
        });
    }
}
