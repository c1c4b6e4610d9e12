// Batch filtering of a result of 2 million single bets by three projects of common rows, and
// the validation page of 10000 bets, on one thread and on all cores.
#include "ComFltForm.h"
#include "Filter_Comm_Base.h"
#include "unt_BatchFltFactory.h"
#include "unt_ChipStream.h"
#include "unt_FltValidateReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

QString Folder() { return QDir::tempPath() + "/dv_bench_batch"; }

std::vector<TBinChipF> RandomBets(int n) {
    // A fixed seed makes the bets the same in each run. They are drawn independently, so the list
    // may hold duplicates.
    QRandomGenerator rng(1234);
    std::vector<TBinChipF> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Front numbers sit in bits 0 to 34 and back numbers in bits 40 to 51. The loops go on
        // until enough different bits are set, because a repeated draw adds none.
        uint64_t m = 0;
        while (FrontBitCount(m) < 5) m |= uint64_t(1) << rng.bounded(35);
        while (BackBitCount(m) < 2) m |= uint64_t(1) << (40 + rng.bounded(12));
        v.push_back(MaskChip(m));
    }
    return v;
}

// The default rows with the back zone on wherever a row offers it (front-only AC values never
// reach the default minimum, so the plain defaults reject every bet).
QString BackZoneText(int widen) {
    QString text;
    // widen raises the upper limit alone, so a larger value accepts at least the same range: a row
    // of 2~5 becomes 2~7 with widen 2.
    for (const dv::TCommFltItem& it : dv::CommFltItems())
        text += QStringLiteral("%1|%2:%3~%4;")
                    .arg(it.HasBackZone ? "B" : "R", it.Name)
                    .arg(it.DefaultMin)
                    .arg(it.DefaultMax + widen);
    return text;
}

// Three projects of common rows, two tolerant ones counting toward the batch range 0..1.
dv::TBatchFltFactory& Batch() {
    static dv::TBatchFltFactory batch;
    // Becomes true only once PrepareAll has succeeded, so a failed setup is built again on the
    // next call.
    static bool ready = false;
    if (ready) return batch;
    QDir().mkpath(Folder());
    dv::TArrFltProject projects;
    // The three projects use the same rows and differ in their upper limits, by 0, 1 and 2.
    const QString texts[3] = {BackZoneText(0), BackZoneText(1), BackZoneText(2)};
    for (int i = 0; i < 3; ++i) {
        dv::TFilterFactory f;
        f.CreateFilter(QStringLiteral("常用过滤"))->FltText = texts[i];
        const QString path = Folder() + QStringLiteral("/p%1.flt").arg(i);
        QFile::remove(path);
        f.SaveToFile(path);
        // The flag is true for projects 0 and 2 and false for project 1.
        projects.push_back({path, i != 1});
    }
    batch.SetProjects(projects, true, 0, 1);
    ready = batch.PrepareAll();
    return batch;
}

void BM_BatchRun(benchmark::State& state) {
    // Static, so the runs on one thread and on all cores filter the same bets.
    static const std::vector<TBinChipF> bets = RandomBets(2000000);
    auto group = Batch().MakeGroup();
    const QString cur = Folder() + "/cur.slf";
    QFile::remove(cur);
    TChipStream result(cur);
    dv::TFilterRun::TOptions o;
    o.Threads = int(state.range(0));
    dv::TBatchRunResult r;
    for (auto _ : state) {
        // Writing the input is kept out of the measurement. It is repeated because Run works on
        // this stream, and each timed pass must start from all 2000000 bets.
        state.PauseTiming();
        result.WriteAllChips(TArrBinChipF(bets.begin(), bets.end()));
        state.ResumeTiming();
        r = dv::TBatchFltRun::Run(*group, result, nullptr, Folder() + "/flt.slf", dv::NullProgress(), o);
        if (!r.Ok) {
            state.SkipWithError(r.Message.toStdString().c_str());
            return;
        }
    }
    state.counters["bets"] = double(r.Before);
    state.counters["kept"] = double(r.Kept);
    // A setting of 0 stands for all cores, so the hardware count is shown in its place.
    state.counters["threads"] = o.Threads > 0 ? o.Threads : double(std::thread::hardware_concurrency());
}

void BM_ValidationPage(benchmark::State& state) {
    static const std::vector<TBinChipF> bets = RandomBets(10000);
    const QString file = Folder() + "/val.slf";
    {
        // The inner block ends the stream's life before the page builder opens the file by name.
        // Removing the old file first keeps AppendChips from adding to the bets of an earlier run.
        QFile::remove(file);
        TChipStream s(file);
        s.AppendChips(bets.data(), int64_t(bets.size()));
    }
    dv::TFilterFactory factory;
    factory.CreateFilter(QStringLiteral("常用过滤"))->FltText = BackZoneText(0);
    factory.PrepareAll();
    dv::TFltValidateReport::TOptions o;
    o.Threads = int(state.range(0));
    for (auto _ : state) {
        const auto r = dv::TFltValidateReport::BuildFilterPage(factory, file, true, Folder() + "/page.htm",
                                                               dv::NullProgress(), o);
        if (!r.Ok) {
            state.SkipWithError(r.Text.toStdString().c_str());
            return;
        }
    }
    // The size comes from the file on disk and is given in units of 1000000 bytes.
    state.counters["page_MB"] = double(QFile(Folder() + "/page.htm").size()) / 1e6;
}

} // namespace

// One thread runs first, then all cores, with a fixed number of passes and wall-clock time so that
// worker threads are covered.
BENCHMARK(BM_BatchRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ValidationPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
