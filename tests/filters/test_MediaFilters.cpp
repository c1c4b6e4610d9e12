// The media types and their files: own and super counts of media lines worked by hand, the
// media line of the comparison, the run's regrouped count against the plain line loop, names
// that cannot break a line, ".slm" and ".mdc" round trips in GBK, the range-setting defaults.
#include "catalogue_support.h"
#include "dv_test_support.h"

#include "TSupMCompFlt.h"
#include "TSupMTFilter.h"
#include "unt_MediaFiles.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>

using namespace dvtest;

namespace {

struct Counts {
    int32_t own = 0, super = 0;
    bool operator==(const Counts&) const = default;
};

// Own and super counts of the bet, after checking that every path agrees on them.
Counts Judged(dv::TLineFilter& f, const QString& betText) {
    const uint64_t m = BetMask(betText);
    Counts c;
    // CheckBet's answer is the reference. The block call, a worker clone, the statistics count and
    // the explanation are each held against it, so a path that counts differently fails here with
    // the bet at hand.
    f.CheckBet(dv::TBet(m), c.own, c.super);
    Counts block, copy, stat;
    f.CheckBlock(&m, 1, &block.own, &block.super);
    EXPECT_EQ(block, c) << betText.toStdString();
    auto w = f.CloneForWorker();
    EXPECT_TRUE(w);
    if (w) w->CheckBet(dv::TBet(m), copy.own, copy.super);
    EXPECT_EQ(copy, c);
    f.CountBetErrors(dv::TBet(m), stat.own, stat.super);
    EXPECT_EQ(stat, c) << "statistics count";
    dv::TDebugResult r;
    f.ExplainBet(dv::TBet(m), true, r);
    EXPECT_EQ(r.ErrCount, c.own);
    EXPECT_EQ(r.SupErrCount, c.super);
    return c;
}

template <class T>
Counts JudgedBy(const QString& text, const QString& bet) {
    auto f = Prepared<T>(text);
    return Judged(*f, bet);
}

// Random compounds of 6-9 front and 1-3 back numbers.
TArrMediaChip RandomMedia(int n, quint32 seed) {
    QRandomGenerator rng(seed);
    TArrMediaChip out;
    for (int i = 0; i < n; ++i) {
        uint64_t m = 0;
        // bounded(4) yields 0 to 3, so f is 6 to 9, and b is 1 to 3 in the same way. The loops set
        // random bits until the popcount reaches the target; a bit drawn twice changes nothing, so
        // the numbers are distinct. Fronts take bits 0 to 34 and backs bits 40 to 51.
        const int f = 6 + int(rng.bounded(4)), b = 1 + int(rng.bounded(3));
        while (std::popcount(m & kFrontMaskBits) < f) m |= uint64_t(1) << rng.bounded(35);
        while (std::popcount(m & kBackMaskBits) < b) m |= uint64_t(1) << (40 + rng.bounded(12));
        out.push_back({QString("媒体%1").arg(i + 1), TAChipFunc::MaskToStr(m)});
    }
    return out;
}

// Six fields parted by "|": the active flag, the name, the compound, the hit range, the tolerance
// range and the mode. The ranges count front and back hits together; 保留 keeps the bets inside the
// hit range and 删除 removes them.
const QString kTitan = "Y|体坛周报|03 08 12 19 27 31 + 05 09|2-4|0-6|保留";

} // namespace

TEST(SupMTFilter, HitAndToleranceRangesGiveTheOwnAndTheSuperCount) {
    struct Case {
        QString text;
        const char* bet;
        Counts counts;
        // Verdict of the last explained line: 0 kept, 1 an own error, 2 own and super, -1 when
        // nothing was explained. With 删除 a hit count inside the hit range is the own error, and it
        // is a super error too when the tolerance also holds it: 2 hits against 2-4 and 3-3 give
        // {1, 0}, while 1 hit against 2-4 and 0-6 gives {0, 0}.
        int verdict;
    } cases[] = {
        {kTitan, "03 08 12 20 21 + 05 10", {0, 0}, 0}, // 4 hits: kept
        {kTitan, "03 08 12 19 20 + 05 09", {1, 0}, 1}, // 6: outside the hits, inside the tolerance
        {kTitan, "01 02 04 05 06 + 01 02", {1, 0}, 1}, // 0
        {kTitan, "03 08 12 19 27 + 05 09", {1, 1}, 2}, // 7: outside both
        {"Y|甲|01 02 03 04 05|2-4|0-6|删除", "01 02 03 10 11 + 01 02", {1, 1}, 2}, // 3 hits: removed
        {"Y|甲|01 02 03 04 05|2-4|3-3|删除", "01 02 10 11 12 + 01 02", {1, 0}, 1},
        {"Y|甲|01 02 03 04 05|2-4|0-6|删除", "01 10 11 12 13 + 01 02", {0, 0}, 0},
        {"n|甲|01 02 03 04 05|2-4|0-6|删除", "01 02 03 10 11 + 01 02", {0, 0}, -1}, // inactive: no condition
        {"y|甲|01 02 03 04 05|2-4|0-6| 删除 ", "01 02 03 10 11 + 01 02", {1, 1}, 2},
        {"E|0-3\nS|0-1\nY|甲|01 02 + 01|0-1|0-2|保留\nn|乙|01|0-0|0-0|保留\nY|丙|03 04 05 + 02|0-0|0-4|保留", "01 02 03 04 05 + 01 02",
         {2, 1}, 1}, // hits 3 and 4
    };
    for (const Case& c : cases) {
        // In the last case the bet hits 甲 three times, outside 0-1 and 0-2, and 丙 four times,
        // outside 0-0 but inside 0-4. That makes two own errors and one super; the inactive 乙 adds
        // nothing. The E and S lines do not alter these raw counts.
        auto f = Prepared<dv::TSupMTFilter>(c.text);
        EXPECT_EQ(Judged(*f, c.bet), c.counts) << c.text.toStdString() << " on " << c.bet;
        dv::TDebugResult r;
        f->ExplainBet(Bet(c.bet), true, r);
        EXPECT_EQ(r.Lines.isEmpty() ? -1 : r.Lines.back().Verdict, c.verdict) << c.text.toStdString();
    }
    // Own and super ranges decide together.
    auto f = Prepared<dv::TSupMTFilter>("E|0-0\r\nS|0-0\r\n" + kTitan);
    // The bet reaches this entry through the buffers: both calls pass the same default TBetText
    // and yet expect different answers. Six hits give one own error, outside E|0-0, so the result
    // is 1; four hits give none.
    SetBuffers("03 08 12 19 20 + 05 09");
    EXPECT_EQ(f->GetErrCount(dv::TBetText()), 1);
    SetBuffers("03 08 12 20 21 + 05 10");
    EXPECT_EQ(f->GetErrCount(dv::TBetText()), 0);

    for (const char* t : {"Y|甲|01 02|2-4|0-6", "Y|甲|01 02|x-4|0-6|保留", "Y|甲|01 02|2~4|0-6|保留",
                          "Y|甲|01 02|2-4|0-y|保留", "Y|甲|01 02 36|2-4|0-6|保留"}) {
        dv::TSupMTFilter g;
        g.FltText = QString("n|乙|01|0-0|0-0|保留\r\n") + t;
        EXPECT_FALSE(g.Prepare()) << t;
        EXPECT_TRUE(g.PrepareErrorText().startsWith("第2行")) << g.PrepareErrorText().toStdString();
    }
}

TEST(SupMTFilter, AMediaFileNamedByTheTextIsReadAtEachPreparation) {
    ScriptedModal modal;
    const QString text = "E|0-1\r\n" + kTitan + "\r\nY|南方体育|01 02 03 04 05 06 + 01|1-3|0-5|保留";
    QDir(programFolder()).mkpath("data/mt");
    // A relative name with backslashes is taken from the program folder: the rewrite further down
    // goes to the same file by its absolute path, and the filter sees the change.
    ASSERT_TRUE(dv::TMediaFiles::SaveSlm("data\\mt\\本期.slm", text));
    auto byText = Prepared<dv::TSupMTFilter>(text);
    auto byFile = Prepared<dv::TSupMTFilter>("data\\mt\\本期.slm");
    EXPECT_EQ(byFile->FltText, "data\\mt\\本期.slm"); // the filter keeps the file name
    EXPECT_EQ(byFile->ConditionCount(), 2);
    EXPECT_TRUE(byFile->ErrOn);
    for (uint64_t m : RandomBets(2000, 8)) {
        Counts a, b;
        byText->CheckBet(dv::TBet(m), a.own, a.super);
        byFile->CheckBet(dv::TBet(m), b.own, b.super);
        ASSERT_EQ(a, b);
        ASSERT_EQ(byText->ErrCountOf(a.own, a.super), byFile->ErrCountOf(b.own, b.super));
    }
    // The file is read again: a changed file changes the next preparation.
    ASSERT_TRUE(dv::TMediaFiles::SaveSlm(programFolder() + "/data/mt/本期.slm", kTitan));
    ASSERT_TRUE(byFile->Prepare());
    EXPECT_EQ(byFile->ConditionCount(), 1);

    dv::TSupMTFilter missing;
    missing.FltText = "data/mt/没有.slm";
    EXPECT_FALSE(missing.Prepare());
    EXPECT_TRUE(missing.PrepareErrorText().contains("没有.slm")) << missing.PrepareErrorText().toStdString();
    // A long text is a condition text even when a name holds ".slm".
    const QString longText = kTitan + "\r\nY|a.slm|01 02|0-7|0-7|保留" + QString("\r\nY|x|01|0-7|0-7|保留").repeated(30);
    ASSERT_GE(longText.size(), 500);
    EXPECT_EQ(Prepared<dv::TSupMTFilter>(longText)->ConditionCount(), 32);
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(SupMCompFlt, TheDifferenceOfTwoMediaHitsAgainstTwoRanges) {
    // A condition is the first medium, "-", the second medium, then ":" and two ranges written
    // with "~", which leaves "-" free for negative bounds. The hits of the first minus the hits of
    // the second are judged: outside -2~2 is an own error, outside -4~4 a super error too.
    const QString line = "体坛周报|01 03 09 15 22 27 + 04 11-南方体育|02 03 10 15 28 33 + 01 11:-2~2|-4~4";
    const QString media = "体坛周报|01 03 09 15 22 27 + 04 11,南方体育|02 03 10 15 28 33 + 01 11";
    struct Case {
        QString text;
        const char* bet;
        Counts counts;
    } cases[] = {
        {media + "\r\n" + line, "01 09 15 20 21 + 05 06", {0, 0}}, // 3 - 1 = 2
        {media + "\r\n" + line, "01 09 22 20 30 + 04 05", {1, 0}}, // 4 - 0
        {media + "\r\n" + line, "01 09 22 27 30 + 04 05", {1, 1}}, // 5 - 0
        {media + "\r\n" + line, "02 10 28 33 30 + 01 05", {1, 1}}, // 0 - 5
        {line, "01 09 22 27 30 + 04 05", {1, 1}},                  // typed without a media line
        {media + ";" + line + ";" + line, "01 09 22 20 30 + 04 05", {2, 0}},
        {"E|0-1\r\nS|0-0\r\n" + media + "\r\n" + line, "01 09 22 27 30 + 04 05", {1, 1}},
        {";", "01 02 03 04 05 + 01 02", {0, 0}},                   // no media, no lines
        {"E|0-1;S|0-0;;", "01 02 03 04 05 + 01 02", {0, 0}},
    };
    // The first bet hits 01 09 15 in one medium and 15 in the other, so 2 is still inside -2~2. A
    // repeated condition counts twice, hence {2, 0} for a difference of 4, and ";" parts lines as
    // CR LF does.
    for (const Case& c : cases) EXPECT_EQ(JudgedBy<dv::TSupMCompFlt>(c.text, c.bet), c.counts) << c.text.toStdString() << " on " << c.bet;
    auto withMedia = Prepared<dv::TSupMCompFlt>(media + "\r\n" + line);
    EXPECT_TRUE(withMedia->HadMediaLine());
    EXPECT_EQ(withMedia->ConditionCount(), 1);
    auto typed = Prepared<dv::TSupMCompFlt>(line + "\r\n" + line);
    EXPECT_FALSE(typed->HadMediaLine());
    EXPECT_EQ(typed->ConditionCount(), 2); // no line lost
    dv::TDebugResult r;
    typed->ExplainBet(Bet("01 09 22 27 30 + 04 05"), false, r);
    ASSERT_EQ(r.Lines.size(), 2);
    EXPECT_EQ(r.Lines[0].Value, "5");
    EXPECT_EQ(r.Lines[0].Verdict, 2);

    // A first line that has the form of a condition is judged as one.
    for (const QString& t : {QString("A|01 02-B|03 04:0~0"), media + "\r\nA|01 02-B|03 04:x~0|0~0",
                             media + "\r\nA|01 02-B|03 04 40:0~0|0~0", media + "\r\nA|01 02-B|03 04|0~0|0~0"}) {
        dv::TSupMCompFlt f;
        f.FltText = t;
        EXPECT_FALSE(f.Prepare()) << t.toStdString();
        EXPECT_TRUE(f.PrepareErrorText().startsWith(t.startsWith("A") ? "第1行" : "第2行"))
            << f.PrepareErrorText().toStdString();
    }
}

TEST(SupMCompFlt, TheRegroupedRunCountIsThePlainLineLoop) {
    // All pairs of 40 media with the default ranges, then lines of other ranges, a repeated
    // line, pairs in reverse order and a medium compared with itself.
    const TArrMediaChip media = RandomMedia(40, 11);
    QStringList lines = dv::TMediaFiles::AllPairLines(media, {});
    // The first three share a medium and their ranges but mix pair orders: 5 against 2 reverses a
    // generated pair, 5 against 9 does not. 0 against 1 repeats a line already in the list. Medium
    // 7 against itself always differs by 0, outside 1~2 but inside 0~3, so it adds one own error
    // and no super error to every bet.
    lines << dv::TMediaFiles::CompLine(media[5], media[2], {-1, 1, -3, 3})
          << dv::TMediaFiles::CompLine(media[5], media[3], {-1, 1, -3, 3})
          << dv::TMediaFiles::CompLine(media[5], media[9], {-1, 1, -3, 3})
          << dv::TMediaFiles::CompLine(media[0], media[1], {})
          << dv::TMediaFiles::CompLine(media[7], media[7], {1, 2, 0, 3})
          << dv::TMediaFiles::CompLine(media[39], media[0], {0, 7, -7, 7});
    ASSERT_EQ(lines.size(), 780 + 6);
    auto f = Prepared<dv::TSupMCompFlt>(dv::TMediaFiles::CompMediaLine(media) + "\r\n" + lines.join("\r\n"));
    ASSERT_EQ(f->ConditionCount(), lines.size());
    int64_t totalOwn = 0, totalSuper = 0;
    for (uint64_t m : RandomBets(1500, 12)) {
        Counts fast, plain;
        f->CheckBet(dv::TBet(m), fast.own, fast.super);
        f->CountBetErrors(dv::TBet(m), plain.own, plain.super);
        ASSERT_EQ(fast, plain) << TAChipFunc::MaskToStr(m).toStdString();
        totalOwn += fast.own;
        totalSuper += fast.super;
    }
    // Agreement on nothing but zeros would prove little. The medium compared with itself already
    // brings one own error per bet; the super total shows that differences outside the tolerance
    // came up as well.
    EXPECT_GT(totalOwn, 0);
    EXPECT_GT(totalSuper, 0);

    // More media than one byte counts: the line loop over the hits of each medium.
    const TArrMediaChip many = RandomMedia(300, 13);
    QStringList chain;
    // 300 media in a chain give 299 conditions. No media line is put in front, so the filter has
    // only the conditions to take its media from.
    for (size_t i = 0; i + 1 < many.size(); ++i) chain << dv::TMediaFiles::CompLine(many[i], many[i + 1], {-1, 1, -2, 2});
    auto g = Prepared<dv::TSupMCompFlt>(chain.join("\r\n"));
    for (uint64_t m : RandomBets(300, 14)) {
        Counts fast, plain;
        g->CheckBet(dv::TBet(m), fast.own, fast.super);
        g->CountBetErrors(dv::TBet(m), plain.own, plain.super);
        ASSERT_EQ(fast, plain);
    }
}

TEST(MediaFiles, NamesCannotBreakMediaOrConditionLines) {
    EXPECT_EQ(dv::TMediaFiles::CleanName(" 体坛|周报,第:1;期\r\n二 "), "体坛_周报_第_1_期__二");
    // A super-media line with such a name keeps its six fields.
    dv::TMediaSetList m;
    m.MediaName = "体坛|周报:甲";
    m.Compound = "01 02 03 04 05 06 + 01";
    m.HitRange = "1-3";
    m.Mode = "删除";
    const QString line = dv::TMediaFiles::SupMediaLine(m);
    EXPECT_EQ(line, "Y|体坛_周报_甲|01 02 03 04 05 06 + 01|1-3|0-6|删除");
    dv::TMediaSetList back;
    ASSERT_TRUE(dv::TMediaFiles::SplitSupMediaLine(line, back));
    EXPECT_EQ(back.MediaName, "体坛_周报_甲");
    EXPECT_EQ(back.Mode, "删除");
    EXPECT_EQ(JudgedBy<dv::TSupMTFilter>(line, "01 02 10 11 12 + 01 02"), (Counts{1, 1}));

    // Comparison lines and the media line with names holding "|", ",", ":" and "-".
    const TArrMediaChip media = {{"A|1,x", "01 02 03 04 05 + 01"}, {"B:2-y", "04 05 06 07 08 + 02"},
                                 {"C", "09 10 11 12 13"}, {"D\r\nE", "01 09 + 01 02"}};
    const QString mediaLine = dv::TMediaFiles::CompMediaLine(media);
    const TArrMediaChip read = dv::TMediaFiles::SplitCompMediaLine(mediaLine);
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].MediaName, "A_1_x");
    EXPECT_EQ(read[1].MediaName, "B_2-y");
    EXPECT_EQ(read[3].ChipText, "01 09 + 01 02");
    const QStringList pairs = dv::TMediaFiles::AllPairLines(media, {});
    ASSERT_EQ(pairs.size(), 6);
    EXPECT_EQ(pairs[0], "A_1_x|01 02 03 04 05 + 01-B_2-y|04 05 06 07 08 + 02:-2~2|-4~4");
    EXPECT_EQ(pairs[5], "C|09 10 11 12 13-D__E|01 09 + 01 02:-2~2|-4~4");
    auto f = Prepared<dv::TSupMCompFlt>(mediaLine + "\r\n" + pairs.join("\r\n"));
    EXPECT_TRUE(f->HadMediaLine());
    ASSERT_EQ(f->ConditionCount(), 6);
    // 01 02 03 04 05 + 01 02: hits A 6, B 3, C 0, D 3.
    EXPECT_EQ(f->ConditionValue(0, Bet("01 02 03 04 05 + 01 02")), 3);
    // The pairs run 0-1, 0-2, 0-3, 1-2, 1-3, 2-3. Condition 2 is therefore A against D, 6 - 3 = 3,
    // and condition 5 is C against D, 0 - 3 = -3; the sign follows the order in the line.
    EXPECT_EQ(f->ConditionValue(2, Bet("01 02 03 04 05 + 01 02")), 3);
    EXPECT_EQ(f->ConditionValue(5, Bet("01 02 03 04 05 + 01 02")), -3);
}

TEST(MediaFiles, SlmAndMdcFilesRoundTripInGbk) {
    const QString dir = programFolder() + "/user";
    QDir().mkpath(dir);
    const TArrMediaChip media = {{"体坛周报", "01 03 09 15 22 27 + 04 11"}, {"南方体育", "02 03 10 15 28 33 + 01 11"},
                                 {"足彩310", "05 06 07 08 09 10 11 + 12"}};
    ASSERT_TRUE(dv::TMediaFiles::SaveMdc(dir + "/媒体投注结果.mdc", media));
    // The raw bytes are checked before the loader is used, because a writer and a reader that
    // share a wrong encoding would still round-trip.
    const QByteArray bytes = dv::TTextFile::ReadBytes(dir + "/媒体投注结果.mdc");
    EXPECT_TRUE(bytes.startsWith(dv::TTextFile::ToGbk("体坛周报|01 03 09 15 22 27 + 04 11\r\n南方体育|")));
    const TArrMediaChip read = dv::TMediaFiles::LoadMdc(dir + "/媒体投注结果.mdc");
    ASSERT_EQ(read.size(), media.size());
    for (size_t i = 0; i < media.size(); ++i) {
        EXPECT_EQ(read[i].MediaName, media[i].MediaName);
        EXPECT_EQ(read[i].ChipText, media[i].ChipText);
    }

    // ".slm": the condition text as written, CR LF; the media readers of the bet store take
    // their names and bets from it.
    const QString text = "E|0-1\nY|体坛周报|01 03 09 15 22 27 + 04 11|2-4|0-6|保留\nn|南方体育|02 03 10 15 28 33 + 01 11|1-3|0-5|删除";
    ASSERT_TRUE(dv::TMediaFiles::SaveSlm(dir + "/本期.slm", text));
    EXPECT_EQ(dv::TTextFile::ReadBytes(dir + "/本期.slm"), dv::TTextFile::ToGbk(QString(text).replace("\n", "\r\n")));
    QString loaded;
    ASSERT_TRUE(dv::TMediaFiles::LoadSlm(dir + "/本期.slm", loaded));
    EXPECT_EQ(loaded, QString(text).replace("\n", "\r\n"));
    TArrMediaChip slmMedia;
    TChipStream::LoadSlmMediaFile(dir + "/本期.slm", slmMedia);
    // Two media from three lines: the E line is passed over, while the inactive n line counts like
    // an active one.
    ASSERT_EQ(slmMedia.size(), 2);
    EXPECT_EQ(slmMedia[1].MediaName, "体坛周报"); // that reader gives the last line first
    // loaded still holds the text of the good file here, so the next check shows that a failed
    // load empties it.
    EXPECT_FALSE(dv::TMediaFiles::LoadSlm(dir + "/没有.slm", loaded));
    EXPECT_TRUE(loaded.isEmpty());
}

TEST(MediaFiles, RangeSettingDefaultsStayWithinTheListsAndApplyBySize) {
    // Class i: hits i div 2 + 1 to round(i / 1.2) + 1, the tolerance one further out; the
    // lists end at 7.
    const int expected[12][4] = {{1, 2, 0, 3}, {2, 3, 1, 4}, {2, 3, 1, 4}, {3, 4, 2, 5}, {3, 5, 2, 6}, {4, 6, 3, 7},
                                 {4, 7, 3, 7}, {5, 7, 4, 7}, {5, 7, 4, 7}, {6, 7, 5, 7}, {6, 7, 5, 7}, {7, 7, 6, 7}};
    // Class 5 gives 5 div 2 + 1 = 3 and round(4.17) + 1 = 5, with the tolerance 2 to 6. Class 7
    // gives 4 and 7, and its upper tolerance of 8 is cut to 7. Classes start at 1, the table rows
    // at 0.
    for (int i = 1; i <= 12; ++i) {
        const dv::TChipShotSet s = dv::TMediaFiles::DefaultShotSet(i);
        EXPECT_EQ((std::array<int, 4>{s.HitMin, s.HitMax, s.TolMin, s.TolMax}),
                  (std::array<int, 4>{expected[i - 1][0], expected[i - 1][1], expected[i - 1][2], expected[i - 1][3]}))
            << "class " << i;
    }
    EXPECT_EQ(dv::TMediaFiles::DefaultShotSet(9).CountMin, 1025);

    QStringList lines = {"Y|甲|01 02 03 04 05 + 01 02|0-0|0-0|保留",            // 1 bet
                         "n|乙|01 02 03 04 05 06 07 + 01 02 03|0-0|0-0|删除",   // 63 bets
                         "Y|丙|01 02 03 04 05 06 + 01 02 03|0-0|0-0|保留",      // 18 bets
                         "bad line"};
    // Classes go by the number of single bets: 7 fronts and 3 backs hold 21 * 3 = 63. With only
    // classes 1 and 4 handed in, the line of 6 * 3 = 18 bets finds none and keeps its ranges. The
    // return value counts the lines rewritten.
    const dv::TArrChipShotSet sets = {dv::TMediaFiles::DefaultShotSet(1), dv::TMediaFiles::DefaultShotSet(4)};
    EXPECT_EQ(dv::TMediaFiles::ApplyShotSets(lines, sets), 2);
    EXPECT_EQ(lines[0], "Y|甲|01 02 03 04 05 + 01 02|1-2|0-3|保留");
    EXPECT_EQ(lines[1], "n|乙|01 02 03 04 05 06 07 + 01 02 03|3-4|2-5|删除");
    EXPECT_EQ(lines[2], "Y|丙|01 02 03 04 05 06 + 01 02 03|0-0|0-0|保留");
    // Rows count from 0. The 18 bets of this line belong to class 3, whose ranges are 2-3 and 1-4.
    const std::vector<int> rows = {2};
    EXPECT_EQ(dv::TMediaFiles::ApplyShotSets(lines, {dv::TMediaFiles::DefaultShotSet(3)}, &rows), 1);
    EXPECT_EQ(lines[2], "Y|丙|01 02 03 04 05 06 + 01 02 03|2-3|1-4|保留");
}
