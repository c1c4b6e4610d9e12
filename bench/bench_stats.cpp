// Speed of the statistics reports over the shipped history: every single-valued item over all
// draws, and every table and map of the history window over 300 draws built, written as a page
// and shown in a text browser (layout of the whole page and one paint).
#include "../tests/stats/stat_item_samples.h"
#include "TdmLottery.h"
#include "unt_HisStatReport.h"
#include "unt_StatPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// Keeps one writable copy of the shipped database open for the whole run and offers it through
// dmLottery. db is declared after dir, so it is destroyed first and the folder is removed only
// once the database object is gone.
struct Shipped {
    QTemporaryDir dir;
    std::unique_ptr<TdmLottery> db;
    Shipped() {
        const QString copy = dir.path() + "/dazezo.db";
        QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", copy);
        // The copy inherits the permissions of the original, so the write bit is added in case
        // that one is read-only.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        db = std::make_unique<TdmLottery>();
        // The global is set only after a successful open. The benchmarks do not look at db
        // themselves; they skip when their own load of the history fails.
        if (db->OpenDatabase(copy)) dmLottery = db.get();
    }
    // The destructor body runs before the members are destroyed, so the global is cleared while
    // the database object still exists.
    ~Shipped() { dmLottery = nullptr; }
};

Shipped& History() {
    // The first caller pays for the copy and the open, later ones get the same object. Each
    // benchmark therefore calls this before its timed loop.
    static Shipped s;
    return s;
}

void BM_LoadHistory(benchmark::State& state) {
    History();
    // Declared outside the loop, so the count of the last load can still be reported after it.
    dv::THistoryArray h;
    for (auto _ : state) {
        if (!h.Load()) {
            state.SkipWithError("no shipped database");
            return;
        }
        benchmark::DoNotOptimize(h.Count());
    }
    state.counters["draws"] = h.Count();
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);

// One item over the whole history, as a report runs it: load, prepare, a value per draw.
void ItemOverHistory(benchmark::State& state, int id, QString param) {
    History();
    size_t draws = 0;
    for (auto _ : state) {
        // A new report in each pass means that no history or prepared item is carried over;
        // loading is part of the measured time.
        dv::TStatReport r;
        if (!r.LoadHistory()) {
            state.SkipWithError("no shipped database");
            return;
        }
        // The issue range runs from the first to the last loaded draw, so it leaves none out. It
        // is set before the item is prepared.
        r.MinIssue = r.History[0].Issue;
        r.MaxIssue = r.History[r.History.Count() - 1].Issue;
        // Preparing comes before the values are asked for, and a refused parameter ends the
        // benchmark with an error instead of a time for nothing.
        if (!r.PrepareStatItem(id, param)) {
            state.SkipWithError("parameter refused");
            return;
        }
        draws = r.ItemValues(id).size();
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = double(draws);
}

void BM_AllItemsOverHistory(benchmark::State& state) {
    History();
    for (auto _ : state) {
        // One report serves all samples, so the history is loaded once per pass and not once per
        // item. The total is for that reason not the sum of the single item benchmarks.
        dv::TStatReport r;
        if (!r.LoadHistory()) {
            state.SkipWithError("no shipped database");
            return;
        }
        r.MinIssue = r.History[0].Issue;
        r.MaxIssue = r.History[r.History.Count() - 1].Issue;
        for (const auto& s : dvtest::StatItemSamples()) {
            r.PrepareStatItem(s.id, QString::fromUtf8(s.param));
            benchmark::DoNotOptimize(r.ItemValues(s.id).size());
        }
    }
    state.counters["items"] = double(dvtest::StatItemSamples().size());
}
BENCHMARK(BM_AllItemsOverHistory)->Unit(benchmark::kMillisecond);

using Builder = std::function<void(dv::THisStatReport&, QString&)>;
// One table or map to measure. itemId does not choose what is built, build does that; the id only
// picks the quick page size, so both must belong to the same table.
struct TableCase {
    const char* name;
    int itemId;  // history-window item
    Builder build;
};

// A table or map of the newest `draws` draws: built, written through the template, shown.
void TableShown(benchmark::State& state, Builder build, bool show, int itemId, int pageSize) {
    History();
    const int draws = int(state.range(0));
    // Every run of the function writes its page into a temporary folder of its own, which goes
    // away at the end.
    QTemporaryDir out;
    const QString page = out.path() + "/soft/~temp.htm";
    QTextBrowser browser;
    // The width decides how the page wraps and the height how much one paint covers, so both are
    // fixed to keep the times comparable.
    browser.resize(1200, 800);
    if (show) browser.show();
    qsizetype bytes = 0;
    for (auto _ : state) {
        dv::THisStatReport r;
        if (!r.LoadHistory()) {
            state.SkipWithError("no shipped database");
            return;
        }
        const int n = r.History.Count();
        // History is in ascending order, so the newest draws are at its end. With 2500 draws and
        // 300 wanted, the range starts at index 2200 and ends at 2499. With only 200 draws the max
        // gives index 0 and all are taken.
        r.MinIssue = r.History[std::max(0, n - draws)].Issue;
        r.MaxIssue = r.History[n - 1].Issue;
        // A negative pageSize asks for the quick page size of the item; zero or more is passed on
        // as it is. The registrations in main use 0 for all draws and -1 for the quick size.
        r.PageSize = pageSize < 0 ? dv::TStatReport::QuickPageSize(itemId) : pageSize;
        QString rows;
        build(r, rows);
        // The page is written to disk in the runs without a window too, so their times cover
        // building and writing; only showing is left out.
        dv::TStatPage::BuildStatPage(dv::TStatPage::TemplateFile(), QStringLiteral("统计"), page, rows);
        // QString counts UTF-16 units, not bytes, which is why the counter below is named kchars.
        bytes = rows.size();
        if (show) {
            dv::TStatPage::ShowPage(&browser, page);
            benchmark::DoNotOptimize(browser.document()->size());  // the whole page laid out
            // repaint paints at once. update would only queue a paint event for the event loop,
            // and the cost would fall outside the pass.
            browser.viewport()->repaint();
        }
    }
    state.counters["kchars"] = double(bytes) / 1000;
}

// Every table and map of the history window, by its item id there.
const std::vector<TableCase>& Tables() {
    // Built at the first call and kept for the rest of the run. The lambdas fix the extra
    // arguments of the builders, so all cases fit the one Builder signature.
    static const std::vector<TableCase> t = {
        {"CommItem", 2102, [](auto& r, QString& s) { r.BuildCommItemTable(true, s); }},
        {"CodeCount", 2005, [](auto& r, QString& s) { r.BuildCodeCountTable(s); }},
        {"BackCount", 2011, [](auto& r, QString& s) { r.BuildBackCountTable(s); }},
        {"Consec", 2007, [](auto& r, QString& s) { r.BuildConsecTable(s); }},
        {"CodeSum", 2006, [](auto& r, QString& s) { r.BuildCodeSumTable(s); }},
        {"BackSum", 2012, [](auto& r, QString& s) { r.BuildBackSumTable(s); }},
        {"Span", 2008, [](auto& r, QString& s) { r.BuildSpanTable(s); }},
        {"Gap", 2801, [](auto& r, QString& s) { r.BuildGapTable(s); }},
        {"NumberDist", 2001, [](auto& r, QString& s) { r.BuildNumberDistTable(true, s); }},
        {"BackDist", 2000, [](auto& r, QString& s) { r.BuildNumberDistTable(false, s); }},
        {"Digit", 2701, [](auto& r, QString& s) { r.BuildDigitTable(true, s); }},
        {"Feature", 2633, [](auto& r, QString& s) { r.BuildFeatureTable(s); }},
        {"Follow", 2009, [](auto& r, QString& s) { r.BuildFollowTable(s); }},
        {"LayoutMap", 2002, [](auto& r, QString& s) { r.BuildLayoutMap(s); }},
        {"MissMap", 2003, [](auto& r, QString& s) { r.BuildMissMap(s); }},
        {"BallMissMap", 2004, [](auto& r, QString& s) { r.BuildBallMissMap(s); }},
        {"MissTable", 2634, [](auto& r, QString& s) { r.BuildMissTable(false, s); }},
        {"BackMissTable", 2635, [](auto& r, QString& s) { r.BuildMissTable(true, s); }},
        {"MissSum", 2636, [](auto& r, QString& s) { r.BuildMissSumTable(s); }},
        {"PairMatrix", 2640, [](auto& r, QString& s) { r.BuildFrontPairMatrix(false, s); }},
        {"Together", 2641, [](auto& r, QString& s) { r.BuildFrontTogetherTable(false, s); }},
        {"BackPair", 2642, [](auto& r, QString& s) { r.BuildBackPairMatrix(s); }},
        {"BackTogether", 2643, [](auto& r, QString& s) { r.BuildBackTogetherTable(s); }},
        {"Remainder", 4012, [](auto& r, QString& s) { r.BuildRemainderTable(12, false, s); }},
        {"RowColMap", 2651, [](auto& r, QString& s) { r.BuildRowColMap(false, s); }},
        {"SpiralMap", 2654, [](auto& r, QString& s) { r.BuildSpiralMap(true, s); }},
    };
    return t;
}

} // namespace

int main(int argc, char** argv) {
    // QApplication reads this at construction, so it is set first. A platform given by the caller
    // is kept; otherwise offscreen lets the browser run without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    // The program folder is set before anything asks for the work folder or the templates. home
    // outlives app because it is declared earlier.
    if (qEnvironmentVariable("DEDIVANTIRO_HOME").isEmpty()) qputenv("DEDIVANTIRO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // The program folder holds the shipped templates, as beside the program.
    QDir().mkpath(dv::TStatPage::WorkFolder());
    // Only a missing template is written, so one already in a folder given by the caller is kept.
    // The existence test has to come before open, since WriteOnly would empty the file. f closes
    // at the end of each round.
    for (const QString& t : {dv::TStatPage::TemplateFile(), dv::TStatPage::Template2File()}) {
        QFile f(t);
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(dv::TStatPage::BuiltInTemplate(t).toUtf8());
    }
    // These benchmarks depend on lists known only at run time, so they are registered here, before
    // RunSpecifiedBenchmarks. The library keeps its own copy of the name, so the temporary string
    // may go.
    for (const auto& s : dvtest::StatItemSamples())
        benchmark::RegisterBenchmark(QStringLiteral("BM_Item/%1").arg(s.id).toUtf8().constData(), ItemOverHistory,
                                     s.id, QString::fromUtf8(s.param))
            ->Unit(benchmark::kMillisecond);
    // Built: the rows of all 300 draws. Shown: the page the window shows first (a quick page
    // size of the item). WholePage: all 300 draws on one page, to show what paging saves.
    for (const TableCase& t : Tables()) {
        // The arguments after the builder are show, itemId and pageSize. No window and size 0
        // here; the next registration shows the quick page (-1), and the last shows everything (0)
        // in a single iteration.
        benchmark::RegisterBenchmark((std::string("BM_Built/") + t.name).c_str(), TableShown, t.build, false, t.itemId, 0)
            ->Arg(300)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Shown/") + t.name).c_str(), TableShown, t.build, true, t.itemId, -1)
            ->Arg(300)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_WholePage/") + t.name).c_str(), TableShown, t.build, true,
                                     t.itemId, 0)
            ->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
