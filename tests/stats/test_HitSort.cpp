// Hit sort: the counts of both windows against a plain loop on small random results, the
// compact per-bet table, cancel, the sort orders of both windows, and the windows themselves
// with their split of the result, status panes and export.
#include "stat_window_fixture.h"

#include "TfrmHitSort.h"
#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_HitSort.h"
#include "unt_TextFile.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using dv::THitSort;
using dv::THitSortRows;

namespace {

// Checks the hit counts in both directions, then the sorting and the two windows that show them.
// Bets and compounds become 64-bit masks, front numbers from bit 0 and back numbers from bit 40,
// so the hits of a pair are the set bits of their AND. CountMediaHits gives eight counts per
// compound and CountBetHits eight per bet; THitSortRows takes either and serves cell texts in
// sorted order, with the count of h hits in column 2 + h. The window tests fill a result stream
// first, then inspect the window inside a scripted dialog callback.
uint64_t Mask(const QString& text) {
    TBinChipF c;
    TAChipFunc::StrToBinChip(text, c);
    return ChipMask(c);
}

// Turns masks back into chips, because the sources read chips while the plain loops work on the
// masks.
std::vector<TBinChipF> Records(const std::vector<uint64_t>& masks) {
    std::vector<TBinChipF> out;
    for (uint64_t m : masks) out.push_back(MaskChip(m));
    return out;
}

// k distinct numbers of 1..n as mask bits from bit `shift`.
uint64_t RandomZone(QRandomGenerator& g, int n, int k, int shift) {
    // A number drawn twice sets the same bit again and leaves the popcount as it was, so the loop
    // goes on until k different bits are set. k must not exceed n, or it would never end.
    uint64_t m = 0;
    while (std::popcount(m) < k) m |= uint64_t(1) << (shift + int(g.bounded(n)));
    return m;
}

// Asks for a cancel once the last reported position has reached the limit. Until a position is
// reported it stays at 0, so a positive limit lets the work begin. The position is a plain
// integer, and both uses here run with a thread count of 1.
class CancelAfter : public dv::IProgressSink {
public:
    explicit CancelAfter(int64_t at) : at_(at) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t p) override { pos_ = p; }
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return pos_ >= at_; }

private:
    int64_t at_, pos_ = 0;
};

TEST(HitSort, CountsOfBothDirectionsMatchAPlainLoop) {
    struct Case {
        int records, compounds, threads;
        int64_t chunk;
    };
    // The cases cover an empty source, one and several threads, and chunks that do and do not
    // divide the bets evenly: 5000 bets in chunks of 333 leave a last chunk of 5. 300 compounds
    // are more than one byte can count.
    for (const Case& c : {Case{0, 3, 2, 64}, Case{1000, 7, 1, 64}, Case{5000, 40, 4, 333}, Case{3000, 300, 3, 500}}) {
        SCOPED_TRACE(testing::Message() << c.records << " bets, " << c.compounds << " compounds");
        // The seed comes from the case, so a failure can be repeated with the same bets.
        QRandomGenerator g(uint32_t(c.records * 31 + c.compounds));
        std::vector<uint64_t> bets, compounds;
        for (int i = 0; i < c.records; ++i) bets.push_back(RandomZone(g, 35, 5, 0) | RandomZone(g, 12, 2, 40));
        // A compound gets 5 to 8 front and 2 to 4 back numbers, so it may cover more than one
        // single bet.
        for (int i = 0; i < c.compounds; ++i)
            compounds.push_back(RandomZone(g, 35, 5 + int(g.bounded(4)), 0) | RandomZone(g, 12, 2 + int(g.bounded(3)), 40));
        const std::vector<TBinChipF> recs = Records(bets);
        dv::TMemoryChipSource source(recs.data(), int64_t(recs.size()));
        const dv::THitScanOptions options{c.threads, c.chunk};

        std::vector<dv::THitCounts> media;
        ASSERT_TRUE(THitSort::CountMediaHits(source, compounds, media, dv::NullProgress(), options).Ok);
        dv::TBetHitTable table;
        const dv::THitScanResult r = THitSort::CountBetHits(source, compounds, table, dv::NullProgress(), options);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Done, c.records);
        // A bet can hit up to all compounds with the same number of hits, so a cell must be able
        // to hold the compound count: one byte up to 255, two above. 3000 bets with 300 compounds
        // take 3000 * 8 * 2 = 48000 bytes.
        EXPECT_EQ(table.Width(), c.compounds <= 255 ? 1 : 2);
        EXPECT_EQ(table.Bytes(), size_t(c.records) * 8 * size_t(table.Width()));

        std::vector<dv::THitCounts> plainMedia(compounds.size(), dv::THitCounts{});
        for (size_t b = 0; b < bets.size(); ++b) {
            // A bet has 7 numbers, so h runs from 0 to 7 and eight slots are enough.
            std::array<uint32_t, 8> plainBet{};
            for (size_t k = 0; k < compounds.size(); ++k) {
                const int h = std::popcount(bets[b] & compounds[k]);
                ++plainMedia[k][size_t(h)];
                ++plainBet[size_t(h)];
            }
            for (int j = 0; j < 8; ++j) ASSERT_EQ(table.Count(int64_t(b), j), plainBet[size_t(j)]) << b << " " << j;
        }
        EXPECT_EQ(media, plainMedia);
    }
}

// A compound equal to a result bet gives it a count in "中7球"; three bets hit 0, 2 and 2 times
// show 1, 0, 2 and an average of 1.33.
TEST(HitSort, CountsAndAverageOfTheWorkedExamples) {
    const uint64_t compound = Mask("01 02 03 04 05 + 01 02");
    // The second bet shares only the front numbers 01 02 and the third only the back numbers 01
    // 02. Both make two hits, so the zones are added together, and the average is (0 + 2 + 2) / 3.
    const std::vector<TBinChipF> recs = Records({Mask("06 07 08 09 10 + 03 04"), Mask("01 02 11 12 13 + 05 06"),
                                                 Mask("11 12 13 14 15 + 01 02")});
    dv::TMemoryChipSource source(recs.data(), 3);
    std::vector<dv::THitCounts> media;
    ASSERT_TRUE(THitSort::CountMediaHits(source, {compound}, media, dv::NullProgress()).Ok);
    EXPECT_EQ(media[0], (dv::THitCounts{1, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(THitSort::AverageText(THitSort::AverageKey(media[0], 3)), "1.33");

    const std::vector<TBinChipF> same = Records({compound});
    dv::TMemoryChipSource one(same.data(), 1);
    ASSERT_TRUE(THitSort::CountMediaHits(one, {compound}, media, dv::NullProgress()).Ok);
    EXPECT_EQ(media[0][7], 1);
    EXPECT_EQ(THitSort::AverageText(THitSort::AverageKey(media[0], 1)), "7.00");
}

// Cancel: the per-bet count keeps the rows without a gap from the first; the per-compound count
// has nothing complete and leaves its answer untouched.
TEST(HitSort, CancelKeepsTheCompleteRowsOnly) {
    QRandomGenerator g(7);
    std::vector<uint64_t> bets;
    for (int i = 0; i < 1000; ++i) bets.push_back(RandomZone(g, 35, 5, 0) | RandomZone(g, 12, 2, 40));
    const std::vector<TBinChipF> recs = Records(bets);
    dv::TMemoryChipSource source(recs.data(), 1000);
    const std::vector<uint64_t> compounds{Mask("01 02 03 04 05 06 + 01 02 03")};
    dv::TBetHitTable table;
    // With one thread and chunks of 100, the position reaches 300 after three chunks, so exactly
    // 300 rows are complete.
    CancelAfter cancel(300);
    const dv::THitScanResult r = THitSort::CountBetHits(source, compounds, table, cancel, {1, 100});
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Done, 300);
    EXPECT_EQ(table.Rows(), 300);
    for (int64_t i = 0; i < 300; ++i) {
        uint32_t sum = 0;
        for (int j = 0; j < 8; ++j) sum += table.Count(i, j);
        // There is one compound, so the eight counts of a finished row must add up to 1; an
        // unfilled row would give 0.
        ASSERT_EQ(sum, 1u) << i;
    }
    // The nines mark the old answer: a cancelled count that wrote partial results would replace
    // them.
    std::vector<dv::THitCounts> media{dv::THitCounts{9, 9, 9, 9, 9, 9, 9, 9}};
    CancelAfter again(300);
    EXPECT_TRUE(THitSort::CountMediaHits(source, compounds, media, again, {1, 100}).Cancelled);
    EXPECT_EQ(media[0][0], 9);
}

// The media window sorts the counts as integers and the average as a number; the bet window
// sorts every column as text, so "10" comes before "9" there. Equal values keep the row order,
// and descending turns both round.
TEST(HitSort, SortOrdersOfBothWindows) {
    // Only the column for three hits is filled, and the bet total is 10, so the averages are 9 * 3
    // / 10 = 2.70 for c and d, 3.00 for a and 0.60 for b.
    THitSortRows media;
    media.SetMedia({"c", "a", "b", "d"},
                   {dv::THitCounts{0, 0, 0, 9, 0, 0, 0, 0}, dv::THitCounts{0, 0, 0, 10, 0, 0, 0, 0},
                    dv::THitCounts{0, 0, 0, 2, 0, 0, 0, 0}, dv::THitCounts{0, 0, 0, 9, 0, 0, 0, 0}},
                   10);
    auto column = [](const THitSortRows& r, int c) {
        QStringList out;
        for (int64_t p = 0; p < r.Count(); ++p) out << r.CellText(p, c);
        return out;
    };
    media.Sort(5, true);  // 中3球
    EXPECT_EQ(column(media, 5), QStringList({"2", "9", "9", "10"}));
    EXPECT_EQ(column(media, 1), QStringList({"b", "c", "d", "a"}));
    // c and d tie at 9. Ascending keeps c before d as in the rows, and descending gives the exact
    // reverse, d before c.
    media.Sort(5, false);
    EXPECT_EQ(column(media, 1), QStringList({"a", "d", "c", "b"}));
    media.Sort(10, true);
    EXPECT_EQ(column(media, 10), QStringList({"0.60", "2.70", "2.70", "3.00"}));
    media.Sort(1, true);
    EXPECT_EQ(column(media, 1), QStringList({"a", "b", "c", "d"}));

    // Three bets hit 9, 10 and 2 times with three hits by twelve compounds.
    const std::vector<uint64_t> compounds(12, Mask("01 02 03 + 01 02"));
    // All twelve compounds are equal, so each bet has one count of 12: the first at three hits,
    // the second at none and the third at two.
    std::vector<TBinChipF> recs = Records({Mask("01 02 03 10 11 + 05 06"), Mask("04 05 06 07 08 + 05 06"),
                                           Mask("01 02 09 10 11 + 05 06")});
    dv::TMemoryChipSource source(recs.data(), 3);
    dv::TBetHitTable table;
    ASSERT_TRUE(THitSort::CountBetHits(source, compounds, table, dv::NullProgress()).Ok);
    THitSortRows bets;
    // The table is moved into the rows and must not be read here afterwards; the source goes in by
    // pointer.
    bets.SetBets(&source, std::move(table));
    EXPECT_EQ(column(bets, 5), QStringList({"12", "0", "0"}));
    bets.Sort(5, true);
    EXPECT_EQ(column(bets, 5), QStringList({"0", "0", "12"}));
    // Column 0 shows the place of the bet in the source, counted from 1, and moves with the row.
    // The tied bets 2 and 3 keep their order.
    EXPECT_EQ(column(bets, 0), QStringList({"2", "3", "1"}));
    bets.Sort(2, true);  // 中0球: 0, 12, 0 -> as text "0" "0" "12"
    EXPECT_EQ(column(bets, 2), QStringList({"0", "0", "12"}));
    bets.Sort(1, false);
    EXPECT_EQ(column(bets, 1), QStringList({"04 05 06 07 08 + 05 06", "01 02 09 10 11 + 05 06", "01 02 03 10 11 + 05 06"}));
    // FirstBetTexts follows the sorted order, not the order of the source.
    EXPECT_EQ(bets.FirstBetTexts(2), QStringList({"04 05 06 07 08 + 05 06", "01 02 09 10 11 + 05 06"}));
}

// The zeros and twelves above sort alike as text and as numbers. Here the counts are 10 and 9,
// which only a text sort puts in this order.
TEST(HitSort, CountsSortAsTextInTheBetWindow) {
    // Ten compounds share 3 numbers with the first bet, nine with the second.
    std::vector<uint64_t> compounds(10, Mask("01 02 03 + 01"));
    for (int i = 0; i < 9; ++i) compounds.push_back(Mask("04 05 06 + 02"));
    const std::vector<TBinChipF> recs = Records({Mask("01 02 03 10 11 + 05 06"), Mask("04 05 06 10 11 + 07 08")});
    dv::TMemoryChipSource source(recs.data(), 2);
    dv::TBetHitTable table;
    ASSERT_TRUE(THitSort::CountBetHits(source, compounds, table, dv::NullProgress()).Ok);
    THitSortRows bets;
    bets.SetBets(&source, std::move(table));
    bets.Sort(5, true);
    EXPECT_EQ(bets.CellText(0, 5), "10");
    EXPECT_EQ(bets.CellText(1, 5), "9");
}

// The packed key of a single bet orders as its bet text does.
TEST(HitSort, TextKeyOrdersAsTheBetText) {
    QRandomGenerator g(11);
    std::vector<uint64_t> bets;
    // The back zone gets 0, 1 or 2 numbers, so the key must also place bets with a short back zone
    // where their text falls.
    for (int i = 0; i < 400; ++i) bets.push_back(RandomZone(g, 35, 5, 0) | RandomZone(g, 12, int(g.bounded(3)), 40));
    std::vector<uint64_t> byKey = bets, byText = bets;
    // Both sorts are stable and start from the same list, so the results can be compared element
    // by element.
    std::stable_sort(byKey.begin(), byKey.end(), [](uint64_t a, uint64_t b) { return THitSort::TextKey(a) < THitSort::TextKey(b); });
    std::stable_sort(byText.begin(), byText.end(),
                     [](uint64_t a, uint64_t b) { return TAChipFunc::MaskToStr(a) < TAChipFunc::MaskToStr(b); });
    EXPECT_EQ(byKey, byText);
    // Six front numbers are more than a single bet, and the key is then -1.
    EXPECT_EQ(THitSort::TextKey(Mask("01 02 03 04 05 06 + 01 02")), -1);
}

TEST(HitSort, CompoundListsReadLineByLine) {
    // The empty line is skipped without being counted. The bad lines are xx and the one with 36,
    // which is above 35. Both line endings are accepted, and Texts and Masks stay the same length.
    const dv::TCompoundList l = dv::ParseCompoundList("01 02 03 04 05 06 + 01 02\r\n\r\n  xx  \r\n03 36 05 + 01\n07 08 09 10 11 + 03 04\n");
    EXPECT_EQ(l.Texts, QStringList({"01 02 03 04 05 06 + 01 02", "07 08 09 10 11 + 03 04"}));
    EXPECT_EQ(l.Masks.size(), 2u);
    EXPECT_EQ(l.BadLines, 2);
}

// ---- the windows -------------------------------------------------------------------------

class HitSortWindow : public dvtest::StatWindowFixture {
protected:
    // The base is set up first. A file left by an earlier run is removed before the stream is
    // created on that path, so that its bets cannot mix with those of the test.
    void SetUp() override {
        StatWindowFixture::SetUp();
        path_ = dvtest::programFolder() + "/~hitsort_result.tmp";
        QFile::remove(path_);
        stream_ = std::make_unique<TChipStream>(path_);
        // The window class keeps these hooks beyond a single test, and they capture this fixture,
        // so TearDown has to clear them.
        dv::TfrmHitSort::SetResultStream([this] { return stream_.get(); });
        dv::TfrmHitSort::SetResultReload([this] { ++reloads_; });
    }
    // Undoes SetUp in reverse: the hooks go before the stream they hand out, and the stream is
    // closed before its file is removed.
    void TearDown() override {
        dv::TfrmHitSort::SetResultStream({});
        dv::TfrmHitSort::SetResultReload({});
        stream_.reset();
        QFile::remove(path_);
        StatWindowFixture::TearDown();
    }
    QString path_;
    std::unique_ptr<TChipStream> stream_;
    // Counts the calls of the reload hook, which shows whether opening a window changed the
    // result.
    int reloads_ = 0;
};

TEST_F(HitSortWindow, MediaToBetSplitsTheResultCountsAndExports) {
    stream_->AppendChipText("01 02 03 04 05 06 + 01 02");  // six single bets
    stream_->AppendChipText("10 11 12 13 14 + 03 04");
    const QString exported = dvtest::programFolder() + "/hitsort_export.txt";
    // Without this an export from an earlier run could satisfy the check at the end.
    QFile::remove(exported);
    dvtest::ScriptedModal modal;
    // The callback has to be in place before ShowHitSort, since it runs while that call is waiting
    // on the dialog.
    modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<dv::TfrmHitSort*>(d);
        // An ASSERT cannot be used in a lambda that returns int, so a wrong dialog is noted here
        // and left by the return below.
        EXPECT_TRUE(w);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_EQ(w->lblHeader->text(), "媒体—投注命中分布统计");
        EXPECT_EQ(w->lblPane1->text(), "媒体复式：2 条");
        EXPECT_EQ(w->lblPane2->text(), "当前投注结果：7 条");
        EXPECT_EQ(w->cbxCount->currentText(), "30");
        THitSortRows& rows = w->Rows();
        EXPECT_EQ(rows.Count(), 2);
        // 01-05 + 01 02 against the six splits of 01-06 + 01 02: one bet shares 7, five share 6;
        // 10 11 12 13 14 + 03 04 shares 0.
        EXPECT_EQ(rows.CellText(0, 1), "01 02 03 04 05 + 01 02");
        QStringList counts;
        for (int c = 2; c <= 9; ++c) counts << rows.CellText(0, c);
        EXPECT_EQ(counts, QStringList({"1", "0", "0", "0", "0", "0", "5", "1"}));
        // The average is over the seven split bets: (1 * 7 + 5 * 6 + 1 * 0) / 7 = 37 / 7, shown as
        // 5.29.
        EXPECT_EQ(rows.CellText(0, 10), "5.29");
        dvtest::grabToPng(w, "hitsort_media");
        w->lvwHit->ColumnClick(2);  // 中0球: 1 and 6, ascending
        EXPECT_EQ(rows.CellText(0, 1), "01 02 03 04 05 + 01 02");
        w->lvwHit->ColumnClick(2);  // again: descending
        EXPECT_EQ(rows.CellText(0, 1), "10 11 12 13 14 + 03 04");
        // The export takes the first rows in the order shown. After the descending click, one row
        // means the second compound.
        w->cbxCount->setCurrentText("1");
        // The save dialog opens inside the export click, so its answer must be queued beforehand.
        modal.answer(QMessageBox::Ok, exported);
        w->btnExportClick();
        return int(QDialog::Rejected);
    });
    dv::TfrmHitSort::ShowHitSort("01 02 03 04 05 + 01 02\r\n10 11 12 13 14 + 03 04");
    // Opening the window split the compound inside the stream itself: six singles and the one
    // added directly make 7 records, and the result was reloaded once.
    EXPECT_EQ(stream_->CompoundCount, 0) << "the compounds were split";
    EXPECT_EQ(stream_->RecordCount, 7);
    EXPECT_EQ(reloads_, 1);
    bool ok = false;
    EXPECT_EQ(dv::TTextFile::ReadBytes(exported, &ok), QByteArray("10 11 12 13 14 + 03 04\r\n"));
    const QList<dv::ModalRequest> req = modal.requests();
    // The first request is the window itself and the second the save dialog it opened.
    ASSERT_EQ(req.size(), 2);
    EXPECT_EQ(req[1].kind, dv::ModalKind::SaveFile);
    EXPECT_EQ(req[1].fileName, "双色球投注结果.txt");
}

TEST_F(HitSortWindow, BetToMediaListsEveryBetAndSortsAsText) {
    stream_->AppendChipText("01 02 03 04 05 + 01 02");
    stream_->AppendChipText("01 02 03 04 06 + 01 02");
    QStringList compounds;
    for (int i = 0; i < 10; ++i) compounds << "01 02 03 + 09";
    for (int i = 0; i < 9; ++i) compounds << "04 05 06 + 10";
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<dv::TfrmHitResult*>(d);
        EXPECT_TRUE(w);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_EQ(w->lblHeader->text(), "投注—媒体命中分布统计");
        EXPECT_EQ(w->lblExportTail->text(), "条投注结果");
        EXPECT_EQ(w->lblPane1->text(), "媒体复式：19 条");
        THitSortRows& rows = w->Rows();
        EXPECT_EQ(rows.Count(), 2);
        // 01-05: ten compounds share 3, nine share 2. 01 02 03 04 06: ten share 3, nine share 2.
        EXPECT_EQ(rows.CellText(0, 5), "10");
        EXPECT_EQ(rows.CellText(0, 4), "9");
        // Ten compounds with 3 hits and nine with 2 give (30 + 18) / 19 = 2.526, shown as 2.53.
        EXPECT_EQ(rows.CellText(0, 10), "2.53");
        // The rows start in source order, so the header shows no sort arrow until a column is
        // clicked.
        EXPECT_FALSE(w->lvwHit->Header()->isSortIndicatorShown());
        w->lvwHit->ColumnClick(1);
        w->lvwHit->ColumnClick(1);  // again: descending
        EXPECT_EQ(rows.CellText(0, 1), "01 02 03 04 06 + 01 02");
        EXPECT_TRUE(w->lvwHit->Header()->isSortIndicatorShown());
        dvtest::grabToPng(w, "hitsort_bets");
        return int(QDialog::Rejected);
    });
    dv::TfrmHitResult::ShowHitResult(compounds.join("\r\n"));
    EXPECT_EQ(reloads_, 0) << "single bets need no split";
}

TEST_F(HitSortWindow, EmptyResultsAndEmptyListsAreRefused) {
    {
        dvtest::ScriptedModal modal;
        // The list is valid but the stream is still empty. One warning is the only request, so the
        // window does not open.
        dv::TfrmHitSort::ShowHitSort("01 02 03 04 05 + 01 02");
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning) << "the result's own warning";
    }
    stream_->AppendChipText("01 02 03 04 05 + 01 02");
    // Both lists hold no usable compound and get the same message. The result has a bet by now, so
    // the refusal comes from the list.
    for (const QString list : {"", "\r\n  \r\nxx"}) {
        dvtest::ScriptedModal modal;
        dv::TfrmHitResult::ShowHitResult(list);
        EXPECT_EQ(modal.texts(), QStringList{dv::TfrmHitSort::EmptyListText()});
    }
    dvtest::ScriptedModal modal;
    modal.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    dv::TfrmHitSort::ShowHitSort("xx\r\n01 02 03 04 05 + 01 02");
    // The texts come in the order shown: first the notice about the one skipped line, then the
    // window, which opens with the compound that is left.
    EXPECT_EQ(modal.texts(), QStringList({"媒体复式中有 1 行不是有效的投注号码，已略过。", "frmHitSort"}));
}

} // namespace
