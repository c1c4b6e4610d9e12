/*
 * Checks undo and redo built on snapshot files of the result stream. Each operation saves a step
 * and then appends one record, so the record count alone tells which state is current. UnDo and
 * ReDo swap the stream's content and move Pos, with Top marking the newest step. Their return
 * value says whether a further step remains in that direction, so the last possible step returns
 * false although it was carried out.
 */
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_UnDoList.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class UnDoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Snapshots left on disk would upset the file checks, and an old result would upset the
        // record counts, so both go before the stream is opened.
        for (int i = 0; i <= 12; ++i) QFile::remove(dv::TAppPath::Resolve(QStringLiteral("~undo%1.tmp").arg(i)));
        QFile::remove(dv::TAppPath::Resolve("~CurTZ.tmp"));
        stream = std::make_unique<TChipStream>(dv::TAppPath::Resolve("~CurTZ.tmp"));
        undo.SetStream(stream.get());
    }
    // The result after operation k holds k records.
    void operation() {
        // The snapshot must be taken before the append, since it holds the state to return to.
        // With undo switched off a false from SaveStep is accepted.
        ASSERT_TRUE(undo.SaveStep() || !undo.Enabled);
        // The counter placed from bit 40 up gives the records of a stream different masks.
        stream->AppendChips({MaskChip(0x1F | uint64_t(stream->RecordCount + 1) << 40)});
    }
    int state() const { return stream->RecordCount; }
    static QString name(int i) { return dv::TAppPath::Resolve(QStringLiteral("~undo%1.tmp").arg(i)); }

    // Declared before undo, so it is destroyed after it; undo was handed only the raw pointer.
    std::unique_ptr<TChipStream> stream;
    TUnDoList undo;
};

} // namespace

TEST_F(UnDoTest, StepsBackAndForthThroughTheRing) {
    for (int i = 0; i < 3; ++i) operation();
    EXPECT_EQ(undo.Pos, 3);
    EXPECT_EQ(undo.Top, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(QFile::exists(name(i)));
    EXPECT_FALSE(QFile::exists(name(4)));

    EXPECT_TRUE(undo.UnDo());
    EXPECT_TRUE(QFile::exists(name(4))); // the current result, for redo
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(undo.UnDo());
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(undo.ReDo());
    EXPECT_EQ(state(), 2);
    // This step does move, from 2 records to 3; false only says that no redo is left.
    EXPECT_FALSE(undo.ReDo());
    EXPECT_EQ(state(), 3);
    EXPECT_FALSE(undo.ReDo()); // nothing further: nothing happens
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(undo.Pos, 3);

    // A new operation after an undo drops the redo branch.
    undo.UnDo();
    operation();
    EXPECT_EQ(undo.Top, undo.Pos);
    EXPECT_FALSE(undo.CanReDo());
}

TEST_F(UnDoTest, OldestStepsAreOverwritten) {
    for (int i = 0; i < 7; ++i) operation();
    int undos = 0;
    std::vector<int> seen;
    bool more = true;
    while (more) {
        // The state is noted even when false comes back, because that call still stepped. Seven
        // operations leave four steps, down to 3 records; the earlier ones were overwritten.
        more = undo.UnDo();
        seen.push_back(state());
        ++undos;
    }
    EXPECT_EQ(undos, 4);
    EXPECT_EQ(undo.Top - undo.Pos, 4);
    EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3}));
    EXPECT_FALSE(undo.UnDo());
    EXPECT_EQ(state(), 3);
    // The final redo ends the loop by returning false, yet it has already brought back the 7
    // records.
    while (undo.ReDo()) {}
    EXPECT_EQ(state(), 7);
}

TEST_F(UnDoTest, DisabledDoesNothing) {
    undo.Enabled = false;
    for (int i = 0; i < 2; ++i) operation();
    EXPECT_FALSE(QFile::exists(name(1)));
    EXPECT_FALSE(undo.UnDo());
    EXPECT_FALSE(undo.ReDo());
    EXPECT_EQ(state(), 2);
}

// The record is appended without SaveStep, so there is nothing to return to and no file may
// appear.
TEST_F(UnDoTest, UndoBeforeAnySnapshotDoesNothing) {
    stream->AppendChips({MaskChip(0x1F)});
    EXPECT_FALSE(undo.UnDo());
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(undo.Pos, 0);
    EXPECT_FALSE(QFile::exists(name(1)));
}

TEST_F(UnDoTest, DepthOneUndoesOneStep) {
    undo.SetMaxCount(1);
    operation();
    operation();
    EXPECT_FALSE(undo.UnDo()); // back one step, no further one
    EXPECT_EQ(state(), 1);
    EXPECT_FALSE(undo.UnDo());
    EXPECT_EQ(state(), 1);
    EXPECT_FALSE(undo.ReDo());
    EXPECT_EQ(state(), 2);
}

TEST_F(UnDoTest, DepthChangesRebuildTheNamesAndStartANewRing) {
    undo.SetMaxCount(8);
    ASSERT_EQ(undo.FileNames.size(), 8);
    EXPECT_EQ(undo.FileNames.first(), name(1));
    EXPECT_EQ(undo.FileNames.last(), name(8));
    operation();
    operation();
    // A new depth forgets the two saved steps but leaves the stream at 2 records. The next
    // operation makes 3, and its undo returns to 2 with nothing further.
    undo.SetMaxCount(3);
    EXPECT_EQ(undo.FileNames.size(), 3);
    EXPECT_FALSE(undo.CanUnDo());
    EXPECT_FALSE(undo.UnDo());
    EXPECT_EQ(state(), 2);
    operation();
    EXPECT_FALSE(undo.UnDo());
    EXPECT_EQ(state(), 2);
}

TEST_F(UnDoTest, SettingsKeys) {
    auto ini = TExtIniFile::ForPath(dv::TAppPath::Resolve("undo-settings.ini"));
    ini->WriteBool("SYSTEM", "chkReDo", false);
    ini->WriteInteger("SYSTEM", "edtRedoTimes", 8);
    undo.ApplySettings(*ini);
    EXPECT_FALSE(undo.Enabled);
    EXPECT_EQ(undo.MaxCount(), 8);
    // A depth of 0 is raised to 1. The unreadable switch counts as on, and since undo was off just
    // before, that value cannot be a leftover.
    ini->WriteInteger("SYSTEM", "edtRedoTimes", 0);
    ini->WriteString("SYSTEM", "chkReDo", "x");
    undo.ApplySettings(*ini);
    EXPECT_TRUE(undo.Enabled);
    EXPECT_EQ(undo.MaxCount(), 1);
}
