// Speed of the draw-history database over the shipped history: the full FL_KJStat rebuild,
// and opening the database plus reading the issue list as the program does at start.
#include "TdmLottery.h"
#include "unt_LotIssue.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The old copy is removed first because QFile::copy refuses to overwrite an existing file. The
// copy also takes over the permissions of its source, so the owner's write bit is added in case
// the installed file is read-only.
QString ShippedCopy(const QTemporaryDir& dir) {
    const QString copy = dir.path() + "/dazezo.db";
    QFile::remove(copy);
    QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", copy);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    return copy;
}

void BM_RebuildKJStatWholeHistory(benchmark::State& state) {
    QTemporaryDir dir;
    TdmLottery db;
    if (!db.OpenDatabase(ShippedCopy(dir))) {
        state.SkipWithError("no shipped database");
        return;
    }
    // The TLotIssue calls take no database argument, so the global is pointed at this local
    // object. It must go back to null before db leaves scope, or it would dangle.
    dmLottery = &db;
    int rows = 0;
    for (auto _ : state) {
        rows = TLotIssue::RebuildKJStat(true);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    dmLottery = nullptr;
}
BENCHMARK(BM_RebuildKJStatWholeHistory)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadIssueList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = ShippedCopy(dir);
    qsizetype issues = 0;
    for (auto _ : state) {
        // Constructed inside the loop, so opening and closing both count in every iteration, while
        // the file copy above is made once and stays untimed.
        TdmLottery db;
        if (!db.OpenDatabase(path)) {
            state.SkipWithError("no shipped database");
            return;
        }
        dmLottery = &db;
        const QString list = TLotIssue::GetIssueList(true);
        const QString current = TLotIssue::GetIssueByDate();
        // Counts separators plus one: three issues joined by two line breaks give 3.
        issues = list.count(QLatin1Char('\n')) + 1;
        benchmark::DoNotOptimize(current);
        dmLottery = nullptr;
    }
    state.counters["issues"] = double(issues);
}
BENCHMARK(BM_OpenAndReadIssueList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
