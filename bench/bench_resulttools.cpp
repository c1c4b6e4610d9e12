// Result tools: the win query over every single bet of the game against one draw, and the
// standard validation selection over every front combination.
#include "TdmLottery.h"
#include "unt_ChipStream.h"
#include "unt_ProgressSink.h"
#include "unt_ResultTools.h"
#include "unt_ShotQuery.h"
#include "unt_Validate26.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

QTemporaryDir& benchDir() {
    // Made at the first call and shared by the benchmarks here. The static streams call this while
    // they are being built, so the folder is complete before them and is removed after them at
    // exit.
    static QTemporaryDir d(QDir::tempPath() + "/dv-bench-XXXXXX");
    return d;
}

// Every 5-of-35 front combination, each with the given back pairs.
std::unique_ptr<TChipStream> allSingles(const QString& name, bool allBacks) {
    // Masks use one bit per number: front number v is bit v - 1 (0 to 34), back number b is bit 39
    // + b (40 to 51). Back pair 1 and 2 thus sets bits 40 and 41.
    auto s = std::make_unique<TChipStream>(benchDir().filePath(name));
    TChipWriter w(*s);
    std::vector<uint64_t> backs;
    // Without allBacks only the first pair, 1 and 2, gets in, because backs is empty just once.
    // With it all 66 pairs are kept.
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b)
            if (allBacks || backs.empty()) backs.push_back((uint64_t(1) << (39 + a)) | (uint64_t(1) << (39 + b)));
    int n[5];
    // Each index starts above the one before, so every front combination comes once: 324632 of
    // them. With 66 back pairs that makes 21425712 records.
    for (n[0] = 0; n[0] < 35; ++n[0])
        for (n[1] = n[0] + 1; n[1] < 35; ++n[1])
            for (n[2] = n[1] + 1; n[2] < 35; ++n[2])
                for (n[3] = n[2] + 1; n[3] < 35; ++n[3])
                    for (n[4] = n[3] + 1; n[4] < 35; ++n[4]) {
                        uint64_t f = 0;
                        for (int i : n) f |= uint64_t(1) << i;
                        for (uint64_t b : backs) w.AddMask(f | b);
                    }
    // The writer is committed before the stream is handed out, as callers read its records and
    // RecordCount straight away.
    w.Commit();
    return s;
}

void BM_WinQueryAllSingles(benchmark::State& state) {
    // The static stream is built once, at the first call, and reused for the other argument and
    // for repeated calls. Building it stays outside the timed loop.
    static auto stream = allSingles("all.tmp", true);
    TdmLottery db;
    if (!db.OpenDatabase(benchDir().filePath("q.db"))) {
        state.SkipWithError("database");
        return;
    }
    dv::TArrWinMod rules;
    dv::TWinModList::Load(QString(DV_BIN_DIR) + "/data/WinList.mod", rules);
    // The benchmark argument chooses which of the loaded rules count, so this has to run before
    // the query reads them.
    dv::TShotQueryFunc::SelectRules(rules, int(state.range(0)));
    uint64_t draw = 0;
    dv::TShotQueryFunc::CheckDraw("04 15 17 24 31 + 06 09", &draw);
    int64_t rows = 0;
    for (auto _ : state) rows = dv::TShotQueryFunc::Run(*stream, draw, rules, db.conShare(), dv::NullProgress());
    state.counters["bets"] = double(stream->RecordCount);
    state.counters["winning_rows"] = double(rows);
}
// Argument 0: every prize (about 1.4 million rows); 1: first prize only (the walk alone).
BENCHMARK(BM_WinQueryAllSingles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search pass of the win query alone (every prize), on one thread and on all cores.
void BM_WinQuerySearch(benchmark::State& state) {
    static auto stream = allSingles("all.tmp", true);
    dv::TArrWinMod rules;
    dv::TWinModList::Load(QString(DV_BIN_DIR) + "/data/WinList.mod", rules);
    dv::TShotQueryFunc::SelectRules(rules, 0);
    // Maps a hit code from 1 to 63 to the index of its rule, with -1 for a code that no selected
    // rule has. The first rule wins: if rules 2 and 5 had the same code, the entry would stay 2.
    int ruleOf[64];
    std::fill(std::begin(ruleOf), std::end(ruleOf), -1);
    for (size_t i = 0; i < rules.size(); ++i)
        if (rules[i].Selected && rules[i].HitCode > 0 && rules[i].HitCode < 64 && ruleOf[rules[i].HitCode] < 0)
            ruleOf[rules[i].HitCode] = int(i);
    uint64_t draw = 0;
    dv::TShotQueryFunc::CheckDraw("04 15 17 24 31 + 06 09", &draw);
    std::vector<dv::TShotQueryFunc::THit> hits;
    // The hit list is declared outside the loop, so the count reported below is that of the last
    // pass.
    for (auto _ : state) dv::TShotQueryFunc::Search(*stream, draw, ruleOf, hits, dv::NullProgress(), int(state.range(0)));
    state.counters["bets"] = double(stream->RecordCount);
    state.counters["hits"] = double(hits.size());
    state.counters["threads"] = double(state.range(0));
}
// hardware_concurrency may return 0 when the number of cores is unknown; the max turns that into
// one thread. On a single core both arguments are 1 and the two results measure the same thing.
BENCHMARK(BM_WinQuerySearch)->Arg(1)->Arg(int(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Validate26Standard(benchmark::State& state) {
    static auto source = allSingles("fronts.tmp", false);
    // The masks are read into memory once, and every pass refills its stream from them.
    const std::vector<uint64_t> masks = dv::TResultTools::ReadMasks(*source);
    TChipStream s(benchDir().filePath("v.tmp"));
    const std::vector<dv::TShotCond> conds{{1, 0, 99999999}, {2, 0, 99999999}, {3, 0, 99999999}, {4, 0, 150}};
    int64_t kept = 0;
    for (auto _ : state) {
        // Refilling is kept out of the timing. It lets each pass start from the full set of front
        // combinations, whatever the selection before it left in the stream.
        state.PauseTiming();
        dv::TResultTools::WriteMasks(s, masks);
        state.ResumeTiming();
        dv::TValidate26Func::RunStandard(s, conds, false, 0, 0, dv::NullProgress(), &kept);
    }
    state.counters["bets"] = double(masks.size());
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_Validate26Standard)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
