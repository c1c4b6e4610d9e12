/*
 * Exercises the filter factory from the verdict on a single bet to saving and loading whole filter
 * sets. The tests fill a local factory through AddFilter or CreateFilter and read the outcome from
 * IsRejected, PrepareAll, the filter list or a second factory that loads the saved file. Type
 * registrations, the plug-in lookup and the library creator are static and outlive any one
 * factory, so the tests that set them pass nullptr at the end. Message boxes are answered by a
 * ScriptedModal that must exist before the call that raises them.
 */
#include "dv_test_support.h"
#include "filter_test_types.h"
#include "unt_AppPath.h"
#include "Filter_Comm_Base.h"
#include "unt_FilterFactory.h"
#include "unt_TextFile.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <gtest/gtest.h>

using dv::TFilterFactory;
using dv::TFilterFactoryBase;
using dvtest::ConstFilter;

namespace {
// A factory whose filters count the given amounts for every bet.
void Fill(TFilterFactory& f, const std::vector<std::pair<int, bool>>& counts) {
    // One factory serves the whole table, so the filters of the previous case must go first, or
    // their counts would enter the next sum.
    f.Clear();
    for (auto [count, member] : counts) {
        auto flt = ConstFilter(count);
        // With CountAsOne off the filter's full amount enters the total. The row with a single
        // count of 2 depends on this: it fails 0..1 and passes 0..2.
        flt->CountAsOne = false;
        flt->InTotalErr = member;
        f.AddFilter(std::move(flt));
    }
}
} // namespace

// The decision rule: members add up against the total range; a failing non-member rejects at once.
TEST(FilterFactory, RejectionDecisionTable) {
    // Each row is a filter set of (count, member) pairs, an inclusive total range and the expected
    // verdict. Five members of 1 give 5, which still lies in 2..5. An empty set sums to 0, so it
    // passes 0..0 and fails 1..3. A count of 999999 rejects even when the range reaches 2000000,
    // so it is not an ordinary summand.
    const struct {
        std::vector<std::pair<int, bool>> filters; int min, max; bool rejected;
    } cases[] = {
        {{{1, true}, {1, true}, {1, true}, {1, true}, {1, true}}, 2, 5, false},
        {{{1, true}, {1, true}, {1, true}, {1, true}, {1, true}, {1, true}}, 2, 5, true}, // 6 > 5
        {{{1, true}, {0, true}}, 2, 5, true},       // 1 < 2 at the end
        {{{0, true}, {0, true}}, 2, 5, true},       // 0 < 2
        {{{0, true}, {0, true}}, 0, 0, false},
        {{{1, false}}, 0, 9, true},                 // failing non-member
        {{{0, false}, {1, true}}, 0, 1, false},
        {{{2, true}}, 0, 1, true},                  // two tolerant rows against 0..1
        {{{2, true}}, 0, 2, false},
        {{{999999, true}}, 0, 2000000, true},       // a strict common row, whatever the range
        {{{1, true}, {999999, true}}, 0, 2000000, true},
        {{}, 0, 0, false},
        {{}, 1, 3, true},
    };
    TFilterFactory f;
    for (const auto& c : cases) {
        Fill(f, c.filters);
        f.SetTotalErr(true, c.min, c.max);
        EXPECT_EQ(f.IsRejected(dv::TBetText("x")), c.rejected) << "case with " << c.filters.size()
                                                               << " filters, range " << c.min << ".." << c.max;
    }
}

// The first filter's count of 1 settles the verdict, and asked staying at 0 shows that the factory
// stops there. A filter must therefore not rely on seeing the bets that an earlier one has
// rejected.
TEST(FilterFactory, LaterFiltersAreNotAskedOnceRejected) {
    TFilterFactory f;
    int asked = 0;
    auto first = ConstFilter(1);
    auto second = std::make_unique<dvtest::FnFilter>([&](int32_t& o, int32_t&) { ++asked; o = 0; });
    f.AddFilter(std::move(first));
    f.AddFilter(std::move(second));
    EXPECT_TRUE(f.IsRejected(dv::TBetText("x")));
    EXPECT_EQ(asked, 0);
}

TEST(FilterFactory, CreateFilterIsGetOrCreateByName) {
    TFilterFactory f;
    // A built-in name whose type is not built gets a filter of unknown type that keeps its name.
    ASSERT_FALSE(TFilterFactory::IsRegistered("号码和值过滤"));
    // The blanks around the name are trimmed before the lookup, so this call and the next give the
    // same pointer and one list entry.
    dv::TFilter* a = f.CreateFilter(" 号码和值过滤 ");
    dv::TFilter* b = f.CreateFilter("号码和值过滤");
    EXPECT_EQ(a, b);
    EXPECT_EQ(f.GetCount(), 1);
    EXPECT_EQ(a->FltName, "号码和值过滤");
    EXPECT_FALSE(a->Prepare());

    // ASCII case does not matter.
    dv::TFilter* p = f.CreateFilter("MyPlugin");
    EXPECT_EQ(f.CreateFilter("myplugin"), p);
    EXPECT_EQ(f.GetCount(), 2);
    EXPECT_EQ(f.FindFilter("MyPlugin"), p);
    EXPECT_EQ(f.FindFilter("myplugin"), nullptr); // FindFilter compares exactly
    EXPECT_EQ(TFilterFactory::BuiltInNames().size(), 40);
    EXPECT_EQ(TFilterFactory::BuiltInNames().first(), "常用过滤");
    EXPECT_EQ(TFilterFactory::BuiltInNames().last(), "余数比例");
}

TEST(FilterFactory, RegisteredTypesAreCreated) {
    TFilterFactory::RegisterType("号码尾数过滤", [] {
        auto f = ConstFilter(0);
        f->FltName = "号码尾数过滤";
        return std::unique_ptr<dv::TFilter>(std::move(f));
    });
    TFilterFactory f;
    dv::TFilter* flt = f.CreateFilter("号码尾数过滤");
    EXPECT_TRUE(flt->Prepare());
    // Registering nullptr removes the entry. Without this the type would stay registered for tests
    // that run later in the same process.
    TFilterFactory::RegisterType("号码尾数过滤", nullptr);
    EXPECT_FALSE(TFilterFactory::IsRegistered("号码尾数过滤"));
}

// PrepareAll asks about a filter that fails preparation: Yes drops it and goes on, No ends the
// call with false. Of the three filters here only the middle one has no type, so a single Yes
// leaves two.
TEST(FilterFactory, PrepareAllAsksAndDropsOrStops) {
    TFilterFactory f;
    f.AddFilter(ConstFilter(0));
    f.CreateFilter("未知过滤");
    f.AddFilter(ConstFilter(0));
    {
        dvtest::ScriptedModal modal;
        modal.answer(QMessageBox::Yes);
        EXPECT_TRUE(f.PrepareAll());
        ASSERT_EQ(modal.texts().size(), 1);
        EXPECT_EQ(modal.texts()[0], "未知过滤 过滤条件设置错误，忽略并继续吗？");
        EXPECT_EQ(modal.requests()[0].caption, "系统提示");
        EXPECT_EQ(f.GetCount(), 2); // the failed filter is not part of the run
        EXPECT_EQ(f.FindFilter("未知过滤"), nullptr);
    }
    f.CreateFilter("未知过滤");
    // The factory takes ownership, so a raw pointer is kept to switch FPrepares off afterwards.
    // That gives a second failing filter behind the unknown one, which must not be reached after
    // the No.
    auto* third = new dvtest::FnFilter([](int32_t&, int32_t&) {});
    f.AddFilter(std::unique_ptr<dv::TFilter>(third));
    third->FPrepares = false;
    {
        dvtest::ScriptedModal modal;
        modal.answer(QMessageBox::No);
        EXPECT_FALSE(f.PrepareAll());
        EXPECT_EQ(modal.texts().size(), 1); // stops at the first No
    }
}

// Two plug-ins that name the same library each get a file of their own: the first the library
// itself, the second a copy called ~dll2.tmp in the program folder. The lookup text is divided by
// "&_&", and its third part is the path, with the blanks around it removed.
TEST(FilterFactory, PluginRegistrationsAndLibraryCopies) {
    const QString dll = dv::TAppPath::Resolve("Com\\Flt\\demo.so");
    QDir().mkpath(QFileInfo(dll).path());
    {
        QFile file(dll);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("library");
    }
    QStringList created;
    TFilterFactoryBase::SetDllFilterCreator([&](const QString& name, const QString& path) {
        created << name + "@" + path;
        auto f = ConstFilter(0);
        f->FltName = name;
        return std::unique_ptr<dv::TFilter>(std::move(f));
    });
    TFilterFactory::SetPluginLookup([](const QString& lower) -> QString {
        if (lower == "demo_a" || lower == "demo_b") return "1.0&_&someone&_& Com\\Flt\\demo.so ";
        if (lower == "short") return "1.0&_&x";
        return {};
    });
    // The list of library paths already handed out is global. It is emptied so that demo_a counts
    // as the first user of demo.so, whatever ran before.
    dv::ResetDllPathList();
    TFilterFactory f;
    f.CreateFilter("Demo_A");
    f.CreateFilter("demo_b");
    dv::TFilter* shortOne = f.CreateFilter("short");
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0], "demo_a@" + dll);
    const QString copy = dv::TAppPath::ProgramFolder() + "/~dll2.tmp";
    EXPECT_EQ(created[1], "demo_b@" + copy);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(dv::DllCopyCount, 2);
    // A registration with too few parts still gives a filter, one that fails preparation.
    ASSERT_NE(shortOne, nullptr);
    EXPECT_FALSE(shortOne->Prepare());
    EXPECT_EQ(f.GetCount(), 3);
    // Both callbacks are static, and the creator holds a reference to the local list created, so
    // it must be taken out before that list goes out of scope.
    TFilterFactoryBase::SetDllFilterCreator(nullptr);
    TFilterFactory::SetPluginLookup(nullptr);
}

// The limit is inclusive: 2000 characters come back as the text itself, 2001 go to a file and its
// path comes back. ReadModText gives the content for such a path, an empty string for a missing
// file, and other text unchanged.
TEST(FilterFactory, ModTextsAboveTwoThousandCharactersGoToFiles) {
    const QString exact(2000, u'号');
    EXPECT_EQ(TFilterFactoryBase::WriteModText(exact, "号码和值过滤"), exact);
    const QString longer = exact + "1";
    const QString path = TFilterFactoryBase::WriteModText(longer, "号码和值过滤");
    EXPECT_EQ(path, dv::TAppPath::ProgramFolder() + "/~号码和值过滤.mod");
    EXPECT_EQ(TFilterFactoryBase::ReadModText(path), longer);
    EXPECT_EQ(TFilterFactoryBase::ReadModText(dv::TAppPath::ProgramFolder() + "/~gone.mod"), QString());
    EXPECT_EQ(TFilterFactoryBase::ReadModText(".mod at the start"), ".mod at the start");
    // A name with separators stays inside the program folder.
    EXPECT_EQ(TFilterFactoryBase::WriteModText(longer, "../x"), dv::TAppPath::ProgramFolder() + "/~.._x.mod");
}

TEST(FilterFactory, FilterSetFilesRoundTrip) {
    const QString path = dv::TAppPath::Resolve("user/set.kqp");
    QDir().mkpath(QFileInfo(path).path());
    // The file already holds a foreign section and an old filter key. The save must leave both in
    // place, which is why the load below finds four filters although three were saved.
    dv::TTextFile::WriteGbk(path, "[投注]\r\nA=1\r\n\r\n[过滤]\r\nstale_7=x\r\n");
    {
        TFilterFactory f;
        dv::TFilter* comm = f.CreateFilter("常用过滤");
        comm->FltText = "R|奇号个数:2~4;B|号码和值:60~160;";
        static_cast<dv::TCommFilterBase*>(comm)->ErrItems = "号码和值|";
        dv::TFilter* a = f.CreateFilter("号码和值过滤");
        // The text has line breaks and a ";" of its own. Saving turns "\r\n" into ";" plus
        // character 7 and leaves the plain ";" alone. Loading turns the marked ones back into
        // "\r\n" and a lone ";" into "\r", so "4;5" returns as "4\r5".
        a->FltText = "E|0-1\r\n1,2,3\r\n4;5";
        a->InTotalErr = true;
        dv::TFilter* b = f.CreateFilter("my_plug_in");
        // The name contains underscores itself, so on loading the index has to be cut off at the
        // last one: my_plug_in_3 gives my_plug_in and 3.
        b->Index = 3;
        b->FltText = "x";
        b->InTotalErr = false;
        f.SetTotalErr(true, 1, 4);
        ASSERT_TRUE(f.SaveToFile(path));
    }
    const QString text = dv::TTextFile::ReadGbk(path);
    EXPECT_TRUE(text.contains("[投注]\r\nA=1\r\n")); // other sections stay
    EXPECT_TRUE(text.contains("常用过滤_-1=R|奇号个数:2~4;B|号码和值:60~160;\r\n"));
    EXPECT_TRUE(text.contains(QString("号码和值过滤_999999=E|0-1;") + QChar(7) + "1,2,3;" + QChar(7) + "4;5\r\n"));
    EXPECT_TRUE(text.contains("常用过滤=号码和值|\r\n"));
    EXPECT_TRUE(text.contains("高级过滤=号码和值过滤_999999|\r\n"));
    EXPECT_TRUE(text.contains("总容错=Y|1-4\r\n"));

    TFilterFactory g;
    // These start values differ from the saved Y|1-4 in all three parts, so the checks at the end
    // pass only if the load sets them.
    g.SetTotalErr(false, 9, 9);
    ASSERT_TRUE(g.LoadFromFile(path));
    ASSERT_EQ(g.GetCount(), 4); // the stale key of the file is read as well
    auto* comm = dynamic_cast<dv::TCommFilterBase*>(g.FindFilter("常用过滤"));
    ASSERT_NE(comm, nullptr);
    EXPECT_EQ(comm->Index, -1);
    EXPECT_EQ(comm->ErrItems, "号码和值|");
    EXPECT_EQ(comm->FltText, "R|奇号个数:2~4\rB|号码和值:60~160\r"); // every ";" unpacks
    dv::TFilter* a = g.FindFilter("号码和值过滤");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FltText, "E|0-1\r\n1,2,3\r\n4\r5");
    EXPECT_TRUE(a->InTotalErr);
    dv::TFilter* b = g.FindFilter("my_plug_in");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Index, 3);
    EXPECT_FALSE(b->InTotalErr);
    EXPECT_NE(g.FindFilter("stale"), nullptr);
    bool on = false;
    int32_t mn = 0, mx = 0;
    g.GetTotalErr(on, mn, mx);
    EXPECT_TRUE(on);
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(mx, 4);
}

// A load either replaces the filters and the range or leaves the factory as it was. A row with ok
// false therefore checks the old filter name and the old minimum 7. "N" gives 0..0 although 3-5 is
// written, and "y" works like "Y".
TEST(FilterFactory, TotalToleranceValuesAndBadFiles) {
    const QString path = dv::TAppPath::Resolve("user/total.kqp");
    QDir().mkpath(QFileInfo(path).path());
    const struct { const char* total; bool ok; bool on; int min, max; } cases[] = {
        {"N|3-5", true, false, 0, 0},
        {"y|1-4", true, true, 1, 4},
        {"Y|2-x", false, false, 0, 0},
        {"", true, true, 0, 0}, // empty: the switch keeps its value, the range is 0..0
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        dv::TTextFile::WriteGbk(path, QString("[过滤]\r\n号码和值过滤=1\r\n[容错]\r\n总容错=") + c.total + "\r\n");
        TFilterFactory f;
        f.AddFilter(ConstFilter(0));
        f.SetTotalErr(true, 7, 8);
        EXPECT_EQ(f.LoadFromFile(path), c.ok) << c.total;
        bool on = false;
        int32_t mn = 0, mx = 0;
        f.GetTotalErr(on, mn, mx);
        if (c.ok) {
            EXPECT_EQ(on, c.on) << c.total;
            EXPECT_EQ(mn, c.min);
            EXPECT_EQ(mx, c.max);
            ASSERT_EQ(f.GetCount(), 1);
            EXPECT_EQ(f.GetFilter(0)->FltName, "号码和值过滤");
            EXPECT_EQ(f.GetFilter(0)->Index, 999999); // key without an index, as in ".flt" files
        } else {
            EXPECT_EQ(f.GetCount(), 1); // unchanged
            EXPECT_EQ(f.GetFilter(0)->FltName, "测试过滤");
            EXPECT_EQ(mn, 7);
        }
    }
    TFilterFactory f;
    f.AddFilter(ConstFilter(0));
    EXPECT_FALSE(f.LoadFromFile(dv::TAppPath::Resolve("user/missing.kqp")));
    EXPECT_EQ(f.GetCount(), 1);
}

// The factory finds filters by name through an index; every change of the list must reach it,
// or CreateFilter would hand out a filter that is gone.
TEST(FilterFactory, NameLookupFollowsEveryChangeOfTheList) {
    TFilterFactory f;
    dv::TFilter* a = f.CreateFilter("甲过滤");
    f.CreateFilter("乙过滤");
    f.RemoveFilter(0);
    dv::TFilter* again = f.CreateFilter("甲过滤");
    EXPECT_EQ(f.GetCount(), 2);
    EXPECT_EQ(f.GetFilter(1), again);
    // Reading the name through the new pointer shows that the filter is alive. Comparing it with
    // the old address would prove nothing, as the allocator may hand out the same one again.
    EXPECT_EQ(again->FltName, "甲过滤");
    (void)a;

    // Dropped by the preparation (unknown type, "ignore and go on").
    {
        dvtest::ScriptedModal modal;
        modal.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
        EXPECT_TRUE(f.PrepareAll());
    }
    EXPECT_EQ(f.GetCount(), 0);
    dv::TFilter* b = f.CreateFilter("乙过滤");
    EXPECT_EQ(b, f.GetFilter(0));
    EXPECT_EQ(f.GetCount(), 1);

    // Handed out by InitList and given back by AddFilter.
    auto taken = f.InitList();
    EXPECT_EQ(f.GetCount(), 0);
    dv::TFilter* fresh = f.CreateFilter("乙过滤");
    // taken still owns the old filter, so the new one cannot share its address and the comparison
    // is meaningful.
    EXPECT_NE(fresh, taken[0].get());
    f.Clear();
    // AddFilter must index a filter it did not create. Otherwise the next CreateFilter would
    // append a second one and the count would be 2.
    f.AddFilter(std::move(taken[0]));
    dv::TFilter* back = f.CreateFilter("乙过滤");
    EXPECT_EQ(back, f.GetFilter(0));
    EXPECT_EQ(f.GetCount(), 1);
}

// A key that begins with "[" ends the section when read back: such a filter would be lost.
TEST(FilterFactory, NamesThatCannotBeReadBackAreRefusedBeforeAnythingIsWritten) {
    const QString path = dv::TAppPath::Resolve("user/refused.kqp");
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray before = dv::TTextFile::ToGbk("[过滤]\r\n号码和值过滤_1=旧\r\n");
    ASSERT_TRUE(dv::TTextFile::WriteBytes(path, before));
    for (const char* name : {"[坏名", "换\n行"}) {
        TFilterFactory f;
        // The valid filter comes first, so a save that wrote filter by filter would already have
        // changed the file when it met the bad name.
        f.CreateFilter("号码和值过滤")->FltText = "新";
        f.AddFilter(ConstFilter(0));
        f.GetFilter(1)->FltName = QString::fromUtf8(name);
        QString error;
        EXPECT_FALSE(f.SaveToFile(path, &error)) << name;
        EXPECT_TRUE(error.contains("[")) << error.toStdString();
        EXPECT_EQ(dv::TTextFile::ReadBytes(path), before) << name;
    }
    // A name with "[" inside is fine and comes back.
    TFilterFactory f;
    f.CreateFilter("a[1]")->InTotalErr = true;
    ASSERT_TRUE(f.SaveToFile(path));
    TFilterFactory g;
    ASSERT_TRUE(g.LoadFromFile(path));
    ASSERT_NE(g.FindFilter("a[1]"), nullptr);
    EXPECT_TRUE(g.FindFilter("a[1]")->InTotalErr);
}

// A key of blanks names no type: it gives no filter (saved, it would come back under another name).
TEST(FilterFactory, KeysWithoutATypeNameGiveNoFilter) {
    const QString path = dv::TAppPath::Resolve("user/blank.kqp");
    QDir().mkpath(QFileInfo(path).path());
    // Two of the keys leave no name after trimming and cutting off the index: " =x" is blank, and
    // " _7=y" has nothing before the underscore.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(path, "[过滤]\r\n =x\r\n _7=y\r\n号码和值过滤_1=z\r\n"));
    TFilterFactory f;
    ASSERT_TRUE(f.LoadFromFile(path));
    ASSERT_EQ(f.GetCount(), 1);
    EXPECT_EQ(f.GetFilter(0)->FltName, "号码和值过滤");
}
