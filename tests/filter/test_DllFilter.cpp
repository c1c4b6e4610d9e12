/*
 * Checks filters whose logic sits in plug-in libraries, from binding and settings to counting,
 * explanations, dialogs and the calls a plug-in makes back into the program. A test loads a test
 * plug-in, sets FltText, calls Prepare and then checks bets that were made current beforehand; the
 * plug-in variants differ in the entries they offer. A probe reads the log a library keeps of its
 * calls, so the order of calls is tested as well as the result. Service handlers, the batch-fit
 * runner and the factory hooks are static, so the tests put them back after use.
 */
#include "../core/db_fixture.h"
#include "dv_test_support.h"
#include "plugin_test_support.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_FilterRun.h"
#include "unt_Filter_Dll.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <gtest/gtest.h>

using dv::TDllFilter;
using dvtest::PluginPath;
using dvtest::PluginProbe;
using dvtest::SetCurrentBet;

namespace {

// Settings of the test plug-in are this prefix and a comma-separated list of numbers; without the
// prefix they are refused.
const QString kPrefix = QStringLiteral("禁号:");

// The raw own count of the current bet.
int32_t RawCount(dv::TFilter& f, const QString& bet) {
    // The bet has to be current before CheckChip runs. The result is the count before CountAsOne
    // is applied, so it can exceed 1, unlike what GetErrCount gives for these filters.
    const QString text = SetCurrentBet(bet);
    int32_t own = 0, super = 0;
    f.CheckChip(dv::TBetText(text), own, super);
    EXPECT_EQ(super, 0);
    return own;
}

// Leaves the filter loaded but not prepared. The caller must call Prepare itself, which lets a
// test clear the log or change the settings in between.
std::unique_ptr<TDllFilter> Loaded(const QString& variant, const QString& settings) {
    auto f = TDllFilter::CreateDll(QStringLiteral("testflt"), PluginPath(variant));
    f->FltText = settings;
    return f;
}

// Handlers are static and may refer to locals of the test. The destructor removes the handler even
// when a failed ASSERT leaves the test early.
struct CommHandlerGuard {
    int32_t code;
    ~CommHandlerGuard() { TDllFilter::SetCommHandler(code, nullptr); }
};

} // namespace

// Binding hands both routines over once; each check hands the bet over before the count,
// settings travel as GBK, and the raw count is the number of listed numbers the bet holds.
TEST(DllFilter, CurrentInterfaceCountsAndHandsOverTheBetFirst) {
    dvtest::ScriptedModal modal;
    PluginProbe probe(PluginPath("dvtest_flt_full"));
    // Cleared before loading, so the log then holds just the calls made by the binding.
    probe.ClearLog();
    auto f = Loaded("dvtest_flt_full", kPrefix + "1,2,3");
    EXPECT_EQ(probe.Log(), "BatFltCondFunc,SetCommCallFunc");
    EXPECT_TRUE(f->IsBound());
    EXPECT_TRUE(f->CountAsOne);
    ASSERT_TRUE(f->Prepare());
    EXPECT_FALSE(f->ErrOn); // plug-ins have no tolerance lines

    // With 1,2,3 listed, the first bet holds three of them: raw 3, counted 1. The last bet has 01
    // and 02 in the back zone alone and scores 0, so back numbers do not count.
    const struct { const char* bet; int32_t raw; int32_t counted; } cases[] = {
        {"01 02 03 04 05 + 01 02", 3, 1},
        {"01 10 20 30 35 + 11 12", 1, 1},
        {"06 07 08 09 10 + 01 02", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RawCount(*f, c.bet), c.raw) << c.bet;
        EXPECT_EQ(f->GetErrCount(dv::TBetText(SetCurrentBet(c.bet))), c.counted) << c.bet;
    }
    probe.ClearLog();
    const QString text = SetCurrentBet("01 02 03 04 05 + 01 02");
    RawCount(*f, "01 02 03 04 05 + 01 02");
    // One check logs one hand-over and one count, in that order; a count made first would judge
    // the bet before.
    EXPECT_EQ(probe.Log(), "BChipF,Exec:" + text);
    EXPECT_TRUE(probe.LogText().isEmpty() == false);
    EXPECT_TRUE(modal.requests().isEmpty());
}

TEST(DllFilter, SettingsArePassedBeforePreparationAndMalformedOnesFail) {
    PluginProbe probe(PluginPath("dvtest_flt_full"));
    auto f = Loaded("dvtest_flt_full", kPrefix + "4,5");
    probe.ClearLog();
    EXPECT_TRUE(f->Prepare());
    // The settings must arrive before the plug-in prepares, otherwise it would prepare with the
    // earlier text.
    EXPECT_EQ(probe.LogText(), "Set:" + kPrefix + "4,5,Prepare");
    f->FltText = "4,5"; // no prefix: the plug-in refuses it
    EXPECT_FALSE(f->Prepare());
    // 36 is one above the highest front number, so a correct prefix does not save it.
    f->FltText = kPrefix + "36";
    EXPECT_FALSE(f->Prepare());
}

// A negative count from a plug-in counts as 0, in checks and in explanations, in both interfaces.
TEST(DllFilter, CountsBelowZeroCountAsZero) {
    // The variants take different paths: bitmap hand-over, seven-number form and older interface.
    // The lower bound of 0 has to hold on each of them.
    for (const char* variant : {"dvtest_flt_full", "dvtest_flt_chipd", "dvtest_flt_old"}) {
        auto f = Loaded(variant, kPrefix + "-5");
        ASSERT_TRUE(f->Prepare()) << variant;
        EXPECT_EQ(RawCount(*f, "01 02 03 04 05 + 01 02"), 0) << variant;
        EXPECT_EQ(f->GetErrCount(dv::TBetText(SetCurrentBet("01 02 03 04 05 + 01 02"))), 0) << variant;
    }
    auto f = Loaded("dvtest_flt_full", kPrefix + "-5");
    ASSERT_TRUE(f->Prepare());
    dv::TDebugResult r;
    f->DebugChip(dv::TBetText(SetCurrentBet("01 02 03 04 05 + 01 02")), true, r);
    EXPECT_EQ(r.ErrCount, 0);
    EXPECT_EQ(r.TotalCount, 0);
}

TEST(DllFilter, ExplanationLinesComeThroughTheRecord) {
    PluginProbe probe(PluginPath("dvtest_flt_full"));
    auto f = Loaded("dvtest_flt_full", kPrefix + "1,2,9");
    ASSERT_TRUE(f->Prepare());
    const QString text = SetCurrentBet("01 02 03 04 05 + 01 02");
    dv::TDebugResult r;
    // Old content proves that DebugChip resets the record it is given instead of adding to it.
    r.Text = "stale";
    probe.ClearLog();
    f->DebugChip(dv::TBetText(text), false, r);
    EXPECT_EQ(probe.Log(), "BChipF,Debug:" + text);
    EXPECT_EQ(r.FltName, "testflt");
    EXPECT_TRUE(r.Text.isEmpty());
    // With false as second argument only numbers that hit are listed: 01 and 02, but not 09.
    // ErrCount keeps both hits, while TotalCount is reduced to 1 by CountAsOne.
    ASSERT_EQ(r.Lines.size(), 2);
    EXPECT_EQ(r.Lines[0].Caption, kPrefix + "01");
    EXPECT_EQ(r.Lines[0].Value, "1");
    EXPECT_EQ(r.Lines[0].Verdict, 1);
    EXPECT_EQ(r.Lines[1].Caption, kPrefix + "02");
    EXPECT_EQ(r.ErrCount, 2);
    EXPECT_EQ(r.TotalCount, 1); // counts as one

    // With true the number without a hit is listed too, with verdict 0. The same record is used
    // again and ends with 3 lines, not 5, so the earlier lines were dropped.
    f->DebugChip(dv::TBetText(text), true, r);
    ASSERT_EQ(r.Lines.size(), 3);
    EXPECT_EQ(r.Lines[2].Caption, kPrefix + "09");
    EXPECT_EQ(r.Lines[2].Verdict, 0);
}

// Without "FltSetBChipF" the 7-number form comes before every check.
TEST(DllFilter, SevenNumberFormWhenTheBitmapEntryIsMissing) {
    PluginProbe probe(PluginPath("dvtest_flt_chipd"));
    auto f = Loaded("dvtest_flt_chipd", kPrefix + "7,8");
    ASSERT_TRUE(f->Prepare());
    probe.ClearLog();
    // 07 and 08 are both in the first bet and neither is in the second. Two checks must log two
    // pairs of hand-over and count, four entries in all.
    EXPECT_EQ(RawCount(*f, "06 07 08 09 10 + 01 02"), 2);
    EXPECT_EQ(RawCount(*f, "01 02 03 04 05 + 01 02"), 0);
    // Splitting at commas works because a bet's text contains none.
    const QStringList log = probe.Log().split(',');
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0], "BChipD");
    EXPECT_TRUE(log[1].startsWith("Exec:"));
    EXPECT_EQ(log[2], "BChipD");
}

// The settings dialog of a plug-in asks the program's services; OK takes the plug-in's text,
// unless the plug-in has no "GetFilterStr", which keeps the old text.
TEST(DllFilter, SettingsDialogThroughTheServiceCallback) {
    dvtest::ScriptedModal modal;
    CommHandlerGuard guard{DV_COMM_HIS_COND_FREE};
    QString seenText;
    int32_t seenHelp = -1;
    // The plug-in passes its current settings and its own help number, 77. What the handler
    // returns becomes the plug-in's new settings.
    TDllFilter::SetCommHandler(DV_COMM_HIS_COND_FREE, [&](const QString& text, const QString&, int32_t help) {
        seenText = text;
        seenHelp = help;
        return kPrefix + "4,5";
    });
    // Edit hands FltText to the plug-in, its dialog calls the service above, and after OK the
    // changed text is fetched back into FltText.
    auto full = Loaded("dvtest_flt_full", kPrefix + "1");
    EXPECT_TRUE(full->Edit());
    EXPECT_EQ(seenText, kPrefix + "1");
    EXPECT_EQ(seenHelp, 77);
    EXPECT_EQ(full->FltText, kPrefix + "4,5");

    auto old = Loaded("dvtest_flt_old", kPrefix + "2");
    EXPECT_TRUE(old->Edit());
    EXPECT_EQ(old->FltText, kPrefix + "4,5");

    auto noGet = Loaded("dvtest_flt_chipd", kPrefix + "3");
    EXPECT_TRUE(noGet->Edit());
    EXPECT_EQ(noGet->FltText, kPrefix + "3");
    EXPECT_TRUE(modal.requests().isEmpty());
}

TEST(DllFilter, ServiceWithoutItsWindowSaysSoAndTheDialogIsCancelled) {
    dvtest::ScriptedModal modal;
    PluginProbe probe(PluginPath("dvtest_flt_full"));
    auto f = Loaded("dvtest_flt_full", kPrefix + "1");
    probe.ClearLog();
    // No handler is set here, so the service shows its message, the plug-in's dialog counts as
    // cancelled and the old settings stay.
    EXPECT_FALSE(f->Edit());
    EXPECT_EQ(f->FltText, kPrefix + "1");
    EXPECT_EQ(modal.texts(), QStringList{TDllFilter::NotAvailableText()});
    // Log() gives the raw bytes one character each, so the expected prefix is turned into GBK and
    // read as Latin-1 to match. "Open:0" means no window handle was passed.
    EXPECT_EQ(probe.Log(), "Set:" + QString::fromLatin1(dv::TTextFile::ToGbk(kPrefix)) + "1,Open:0");

    // With a main window the plug-in gets its handle.
    QMainWindow w;
    w.show();
    probe.ClearLog();
    f->Edit();
    EXPECT_TRUE(probe.Log().endsWith("Open:1")) << probe.Log().toStdString();
}

// The older interface: its explanation is one free text.
TEST(DllFilter, OlderInterfaceChecksAndExplainsAsText) {
    auto f = Loaded("dvtest_flt_old", kPrefix + "1,2");
    EXPECT_TRUE(f->IsBound());
    // The absent entry shows that the checks below run through the older routines.
    EXPECT_EQ(f->Entries.FltExecute, nullptr);
    ASSERT_TRUE(f->Prepare());
    EXPECT_EQ(RawCount(*f, "01 02 03 04 05 + 01 02"), 2);
    EXPECT_EQ(RawCount(*f, "03 04 05 06 07 + 01 02"), 0);
    dv::TDebugResult r;
    f->DebugChip(dv::TBetText(SetCurrentBet("01 02 03 04 05 + 01 02")), true, r);
    EXPECT_EQ(r.Text, "2|1");
    EXPECT_TRUE(r.Lines.isEmpty());
    // A start value that is not empty tells an untouched answer from one that was set to empty.
    QString answer = "unchanged";
    f->GetStatValues(0, "2024001-01 02 03 04 05 + 01 02", answer, kPrefix + "1");
    EXPECT_EQ(answer, "unchanged"); // no "GetSomeStatVal"
}

TEST(DllFilter, StatisticValuesForTheToleranceAssistant) {
    auto f = Loaded("dvtest_flt_full", kPrefix + "1");
    QString answer;
    f->GetStatValues(0, "2024001-01 02 03 04 05 + 01 02,2024002-06 07 08 09 10 + 03 04", answer, kPrefix + "1,2,6");
    // Bets go in separated by commas and come back as "bet=count" separated by semicolons. The
    // settings argument decides, not FltText: 1,2,6 gives 2 and 1, where the filter's own "1"
    // would give 1 and 0.
    EXPECT_EQ(answer, "2024001-01 02 03 04 05 + 01 02=2;2024002-06 07 08 09 10 + 03 04=1");
}

// A library that cannot be used is reported, and the filter fails preparation instead of
// passing every bet; the factory then asks whether to go on without it.
TEST(DllFilter, UnusableLibrariesFailPreparationWithAMessage) {
    const QString garbage = dvtest::programFolder() + "/garbage.dll";
    {
        // The inner block closes the file, so its content is on disk before the loader opens it.
        QFile g(garbage);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("this is not a shared library");
    }
    const QString missing = dvtest::programFolder() + "/com/flt/missing.dll";
    const QString noEntry = PluginPath("dvtest_func_full"); // a function plug-in: no check entry
    // A file that is missing and one that is no library give the same message; a library that
    // loads but lacks the check entry gives another.
    const struct { QString path; QString message; } cases[] = {
        {missing, "过滤插件没有成功装入!\r\n" + missing},
        {garbage, "过滤插件没有成功装入!\r\n" + garbage},
        {noEntry, "定位应用入口函数失败!\r\n" + noEntry},
    };
    for (const auto& c : cases) {
        dvtest::ScriptedModal modal;
        auto f = TDllFilter::CreateDll("broken", c.path);
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Info);
        EXPECT_EQ(modal.requests()[0].caption, "系统提示");
        EXPECT_EQ(modal.requests()[0].text, c.message);
        EXPECT_FALSE(f->IsBound());
        EXPECT_FALSE(f->Prepare());
        EXPECT_FALSE(f->Edit());
        // An unbound filter finds no errors, so by its count alone each bet would pass. The failed
        // Prepare is what keeps it from being used.
        EXPECT_EQ(RawCount(*f, "01 02 03 04 05 + 01 02"), 0);
    }
    dvtest::ScriptedModal modal;
    // The first answer closes the load message shown by CreateDll, the second declines to go on
    // without the filter, and so PrepareAll returns false.
    modal.answer(QMessageBox::Ok).answer(QMessageBox::No);
    dv::TFilterFactory factory;
    factory.AddFilter(TDllFilter::CreateDll("broken", missing));
    EXPECT_FALSE(factory.PrepareAll());
    EXPECT_EQ(modal.texts().last(), "broken 过滤条件设置错误，忽略并继续吗？");
}

TEST(DllFilter, NameDefaultsWhenNoneIsGiven) {
    auto f = TDllFilter::CreateDll(QString(), PluginPath("dvtest_flt_full"));
    EXPECT_EQ(f->FltName, "过滤插件");
    EXPECT_EQ(f->Index, 999999);
}

// ---- the factory, the copy rule and the parallel run -------------------------------------

class DllFactory : public ::testing::Test {
protected:
    // Registration lets the factory create plug-in filters by name. The list of library paths must
    // start empty, or a first filter could be treated as a second user and get a copy.
    void SetUp() override {
        TDllFilter::RegisterWithFactory();
        dv::ResetDllPathList();
    }
    // Hooks and path list outlive a test, so later tests would otherwise create filters through
    // them.
    void TearDown() override {
        dv::TFilterFactoryBase::SetDllFilterCreator(nullptr);
        dv::TFilterFactory::SetPluginLookup(nullptr);
        dv::ResetDllPathList();
    }
};

// Two registrations on one library: the second filter loads its own copy, so each keeps its
// own settings inside its module.
TEST_F(DllFactory, SecondFilterOnALibraryLoadsItsOwnCopy) {
    dvtest::ScriptedModal modal;
    const QString installed = dvtest::InstallPlugin("dvtest_flt_full");
    auto ini = TExtIniFile::AppSettings();
    // The library path is the third field, relative to the program folder and with backslashes.
    // The entry for bflt has spaces around it and must still count as the same library.
    ini->WriteString("过滤插件", "aflt", "1.2&_&dv&_&Com\\Flt\\dvtest_flt_full.dll");
    ini->WriteString("过滤插件", "bflt", "1.2&_&dv&_& Com\\Flt\\dvtest_flt_full.dll ");

    dv::TFilterFactory factory;
    // Names are matched without regard to case, and asking again returns the filter that already
    // exists, so "AFLT" and "aflt" are one object.
    auto* a = dynamic_cast<TDllFilter*>(factory.CreateFilter("AFLT"));
    auto* b = dynamic_cast<TDllFilter*>(factory.CreateFilter("bflt"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(factory.CreateFilter("aflt"), a);
    EXPECT_EQ(a->FltName, "aflt");
    EXPECT_EQ(a->DllPath, installed);
    EXPECT_EQ(b->DllPath, dvtest::programFolder() + "/~dll2.tmp");
    EXPECT_TRUE(QFile::exists(b->DllPath));
    EXPECT_TRUE(a->IsBound());
    EXPECT_TRUE(b->IsBound());

    // One module has one set of settings, so without the copy the second text would replace the
    // first. Counts of 1 and 2 for the same bet show that both are kept.
    a->FltText = kPrefix + "1";
    b->FltText = kPrefix + "2,3";
    ASSERT_TRUE(factory.PrepareAll());
    EXPECT_EQ(RawCount(*a, "01 02 03 04 05 + 01 02"), 1);
    EXPECT_EQ(RawCount(*b, "01 02 03 04 05 + 01 02"), 2);
    EXPECT_TRUE(modal.requests().isEmpty());
}

namespace {
// Copies the records in the order they arrive, so comparing two sinks compares order as well as
// content. Returning true reports success to the run.
class VectorSink : public dv::IChipSink {
public:
    bool Append(const TBinChipF* records, size_t count) override {
        Records.insert(Records.end(), records, records + count);
        return true;
    }
    std::vector<TBinChipF> Records;
};
} // namespace

// Inside a parallel run the plug-in is called from one thread only, and the run gives what a
// one-thread run gives.
TEST_F(DllFactory, PluginFiltersRunOnOneThreadInTheParallelRun) {
    dvtest::ScriptedModal modal;
    auto ini = TExtIniFile::AppSettings();
    ini->WriteString("过滤插件", "aflt", "1.2&_&dv&_&" + PluginPath("dvtest_flt_full"));
    dv::TFilterFactory factory;
    dv::TFilter* a = factory.CreateFilter("aflt");
    a->FltText = kPrefix + "1,2";
    ASSERT_TRUE(factory.PrepareAll());

    // Every front combination of 1..12 with back 01 02.
    std::vector<TBinChipF> bets;
    int expectedKept = 0;
    // Bit n - 1 of m is front number n, and five set bits make a front: 792 bets. The two bits
    // from bit 40 up are back 01 and 02. Kept are the fronts without 1 and 2, that is five out of
    // ten numbers, 252.
    for (uint32_t m = 0; m < (1u << 12); ++m) {
        if (std::popcount(m) != 5) continue;
        uint64_t mask = uint64_t(m) | (uint64_t(3) << 40);
        bets.push_back(MaskChip(mask));
        if (!(m & 3u)) ++expectedKept;
    }
    PluginProbe probe(PluginPath("dvtest_flt_full"));
    dv::TNullProgress progress;
    VectorSink kept1, rejected1, kept4, rejected4;
    dv::TFilterRun::TOptions one;
    // 792 bets in chunks of 64 make 13 chunks, more than the four threads of the second run, so
    // there is work to share out.
    one.Threads = 1;
    one.ChunkRecords = 64;
    dv::TFilterRun::TOptions four;
    four.Threads = 4;
    four.ChunkRecords = 64;
    ASSERT_TRUE(dv::TFilterRun::Run(factory, bets.data(), int64_t(bets.size()), kept1, rejected1, progress, one).Ok);
    ASSERT_TRUE(dv::TFilterRun::Run(factory, bets.data(), int64_t(bets.size()), kept4, rejected4, progress, four).Ok);
    EXPECT_EQ(int(kept1.Records.size()), expectedKept);
    EXPECT_TRUE(kept1.Records == kept4.Records);
    EXPECT_TRUE(rejected1.Records == rejected4.Records);
    // Covers both runs. The plug-in must see a single thread even when the run itself uses four.
    EXPECT_FALSE(probe.MultiThread());
}

// ---- the service callback -----------------------------------------------------------------

class CommCall : public dvtest::DbFixture {};

TEST_F(CommCall, DataCodesAndTheRepeatedAnswer) {
    dvtest::ScriptedModal modal;
    AddDraws({"01 02 03 04 05 + 06 07", "08 09 10 11 12 + 01 02"});
    CurIssue = "2024002";
    const dv_comm_call_func call = TDllFilter::CommCallFunc();
    // Issues come newest first, separated by line breaks. The call after it passes null texts,
    // which a code that needs no text has to accept.
    EXPECT_STREQ(call(DV_COMM_ISSUE_LIST, "", "", 0), "2024002\r\n2024001");
    EXPECT_STREQ(call(DV_COMM_CUR_ISSUE, nullptr, nullptr, 0), "2024002");
    EXPECT_STREQ(call(DV_COMM_ISSUE_RESULT, "2024001", "", 0), "01 02 03 04 05 + 06 07");
    // 2012 and any unknown code: the previous answer again
    EXPECT_STREQ(call(2012, "x", "y", 0), "01 02 03 04 05 + 06 07");
    EXPECT_STREQ(call(4711, "", "", 0), "01 02 03 04 05 + 06 07");
    // The last answer is shared by the raw routine and CommCall, so it repeats here although it
    // was given through the other one.
    EXPECT_EQ(TDllFilter::CommCall(2012, "", "", 0), "01 02 03 04 05 + 06 07");
    EXPECT_TRUE(modal.requests().isEmpty());
    // The current issue is a global and would carry over into later tests.
    CurIssue.clear();
}

TEST(CommCallWindows, WindowCodesGoToTheirHandlersOrSayTheyAreNotAvailable) {
    // 2012 is left out on purpose: it repeats the previous answer and opens no window.
    const int32_t codes[] = {2001, 2002, 2003, 2004, 2005, 2006, 2010, 2011, 2013};
    for (int32_t code : codes) {
        dvtest::ScriptedModal modal;
        // Without a handler the answer is empty and the user sees one message, so a plug-in gets a
        // defined result either way.
        EXPECT_EQ(TDllFilter::CommCall(code, "t", "t2", 5), QString()) << code;
        EXPECT_EQ(modal.texts(), QStringList{TDllFilter::NotAvailableText()}) << code;
    }
    for (int32_t code : codes) {
        dvtest::ScriptedModal modal;
        CommHandlerGuard guard{code};
        TDllFilter::SetCommHandler(code, [code](const QString& text, const QString& text2, int32_t help) {
            // The two texts are filled in by one arg call, so a "%" sequence inside the first
            // could not be taken for a place marker of the second.
            return QStringLiteral("号码%1|%2|%3|%4").arg(code).arg(text, text2).arg(help);
        });
        // Texts travel as GBK both ways.
        const QByteArray text = dv::TTextFile::ToGbk("条件");
        const char* answer = TDllFilter::CommCallFunc()(code, text.constData(), "b", 9);
        EXPECT_EQ(dv::TTextFile::FromGbk(QByteArray(answer)), QStringLiteral("号码%1|条件|b|9").arg(code));
        EXPECT_TRUE(modal.requests().isEmpty());
    }
}

// ---- the batch-fitting routine -------------------------------------------------------------

TEST(DllBatchFit, PluginFillsItsSettingsFromTheReferenceBets) {
    dvtest::ScriptedModal modal;
    PluginProbe probe(PluginPath("dvtest_flt_full"));
    auto f = Loaded("dvtest_flt_full", "fit");
    // The program's batch-fitting dialog opens; cancelled, the plug-in's dialog is cancelled too.
    EXPECT_FALSE(f->Edit());
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Dialog);
    EXPECT_EQ(modal.requests()[0].caption, "批量过滤助手设置");
    EXPECT_EQ(f->FltText, "fit");

    // Replaces the dialog with fixed data. Returning true stands for OK; ChipList and Chips must
    // be filled in step, one record for each text.
    TDllFilter::SetBatchFitRunner([](dv::TBatFltSet& set) {
        for (const char* bet : {"01 02 03 04 05 + 01 02", "03 04 05 06 07 + 01 02"}) {
            set.ChipList << bet;
            TBinChipF r;
            TAChipFunc::StrToBinChip(bet, r);
            set.Chips.push_back(r);
        }
        set.DeleteSup = true;
        set.OverlayRate = 9000;
        set.IssueMin = "2024001";
        set.IssueMax = "2024010";
        return true;
    });
    f->FltText = "fit";
    probe.ClearLog();
    EXPECT_TRUE(f->Edit());
    TDllFilter::SetBatchFitRunner(nullptr);
    // The logged fields are the issue range, the number of bets, DeleteSup as 1, the rate and the
    // bets joined by line breaks, so each field of the record is seen on the plug-in's side.
    EXPECT_TRUE(probe.Log().contains(
        "Fit:2024001~2024010:2:1:9000:01 02 03 04 05 + 01 02\r\n03 04 05 06 07 + 01 02"))
        << probe.Log().toStdString();
    // The fitted settings list the numbers found in neither reference front. Together the two
    // cover 1 to 7, which leaves 8 to 35.
    QString expected = kPrefix;
    for (int n = 8; n <= 35; ++n) expected += (n > 8 ? "," : "") + QString::number(n);
    EXPECT_EQ(f->FltText, expected);

    // A record of another layout is not written.
    dv_bat_flt_set small{};
    // The size field tells the routine which layout the caller has. With 8 it must return 0 and
    // leave the zeroed record as it is, since writing the full layout could run past a smaller
    // one.
    small.size = 8;
    EXPECT_EQ(TDllFilter::BatFltCondFunc()(&small), 0);
    EXPECT_EQ(small.chips, nullptr);
}

// Two filters on one file (two filter sets at once): freeing one leaves the other's module loaded.
TEST(DllFilter, FreeingOneUserOfALibraryKeepsItForTheOthers) {
    // Created directly and not through the factory, so no copy is made and both use one module
    // with one set of settings. Preparing the second last puts 1,2 in force, and the count of 2
    // shows that they survive the release of the first.
    auto first = Loaded("dvtest_flt_full", kPrefix + "1");
    auto second = Loaded("dvtest_flt_full", kPrefix + "1,2");
    ASSERT_TRUE(second->Prepare());
    first.reset();
    EXPECT_EQ(RawCount(*second, "01 02 03 04 05 + 01 02"), 2);
}
