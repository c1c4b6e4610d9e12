// Bet stream speeds: splitting the full compound, progress/cancel latency inside one huge
// record, and reading pages of a 21-million-record stream.
#include "unt_ChipStream.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// Sets all 35 front bits (0 to 34) and all 12 back bits (40 to 51). As one compound this stands
// for 324632 front combinations times 66 back pairs, which is the 21425712 used throughout this
// file.
TBinChipF fullCompound() {
    uint64_t m = 0;
    for (int n = 1; n <= 35; ++n) m |= uint64_t(1) << (n - 1);
    for (int n = 1; n <= 12; ++n) m |= uint64_t(1) << (39 + n);
    return MaskChip(m);
}

QTemporaryDir& benchDir() {
    // Created at first use and removed at exit. The static big stream asks for its path here while
    // being built, so it is destroyed before the folder.
    static QTemporaryDir d(QDir::tempPath() + "/dv-bench-XXXXXX");
    return d;
}

// Measures the longest gap between two progress polls; cancels after a given time.
class TimingProgress : public dv::IProgressSink {
public:
    // With the default of -1 the sink never cancels and only measures.
    explicit TimingProgress(double cancelAfterMs = -1) : cancelAfterMs_(cancelAfterMs) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override { tick(); }
    void SetInfo(const QString&) override {}
    // A poll counts for the gap whatever the answer. Once the time is up every call returns true,
    // but the moment is noted only the first time, so later polls do not shorten the measured
    // latency.
    bool Cancelled() override {
        tick();
        if (cancelAfterMs_ >= 0 && ms(start_, Clock::now()) >= cancelAfterMs_) {
            if (!cancelAsked_) cancelAsked_ = Clock::now();
            return true;
        }
        return false;
    }
    // Must be called just before the work starts. Without it both times would still be the clock's
    // epoch, so the first gap would be huge and a cancel would come at the first poll.
    void begin() { start_ = last_ = Clock::now(); }
    double maxGapMs() const { return maxGap_; }
    // Stays empty until Cancelled has returned true for the first time.
    std::optional<Clock::time_point> cancelAsked_;

private:
    static double ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    // Position updates and cancel queries share one clock, so the gap is the time since the latest
    // call of either kind. The stretch after the last call is not covered.
    void tick() {
        const auto now = Clock::now();
        maxGap_ = std::max(maxGap_, ms(last_, now));
        last_ = now;
    }
    double cancelAfterMs_;
    Clock::time_point start_, last_;
    double maxGap_ = 0;
};

void BM_SplitFullCompound(benchmark::State& state) {
    TChipStream s(benchDir().filePath("split.tmp"));
    double worstGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Splitting replaces the compound by its single bets, so each pass writes the one compound
        // record anew, with its number of bets, outside the timing.
        s.WriteAllChips({fullCompound()}, 21425712);
        s.CompoundCount = 1;
        TimingProgress progress;
        progress.begin();
        state.ResumeTiming();
        s.UnCombineChips(progress);
        state.PauseTiming();
        worstGap = std::max(worstGap, progress.maxGapMs());
        // A split that yields another number of records would make the time meaningless, so it
        // ends the benchmark with an error.
        if (s.RecordCount != 21425712) {
            state.SkipWithError(("wrong record count " + std::to_string(s.RecordCount) + " " + std::to_string(s.CompoundCount)).c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["records"] = s.RecordCount;
    state.counters["max_poll_gap_ms"] = worstGap;
    // A record takes 7 bytes, so one pass counts as 149979984 bytes, about 150 MB.
    state.SetBytesProcessed(int64_t(state.iterations()) * 21425712LL * 7);
}
BENCHMARK(BM_SplitFullCompound)->Unit(benchmark::kMillisecond)->Iterations(3);

// Time from the moment the sink starts answering "cancel" until the split has returned,
// with the stream restored.
void BM_SplitCancelLatency(benchmark::State& state) {
    TChipStream s(benchDir().filePath("cancel.tmp"));
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.WriteAllChips({fullCompound()}, 21425712);
        s.CompoundCount = 1;
        // The sink asks for the cancel 50 ms after begin, at a time when the split of the huge
        // record is under way.
        TimingProgress progress(50.0);
        progress.begin();
        state.ResumeTiming();
        const bool done = s.UnCombineChips(progress);
        // Taken straight after the return, before the timing calls, so that their cost does not
        // add to the latency.
        const auto end = Clock::now();
        state.PauseTiming();
        // A cancelled split has to return false and leave the single compound record in place.
        // Anything else means that the cancel came too late or the stream was not restored.
        if (done || s.RecordCount != 1) {
            state.SkipWithError("cancel was not honoured");
            break;
        }
        if (progress.cancelAsked_)
            worst = std::max(worst, std::chrono::duration<double, std::milli>(end - *progress.cancelAsked_).count());
        state.ResumeTiming();
    }
    state.counters["cancel_to_return_ms"] = worst;
}
BENCHMARK(BM_SplitCancelLatency)->Unit(benchmark::kMillisecond)->Iterations(3);

TChipStream& bigStream() {
    // The split into 21425712 records is done once, at the first call, and all later benchmarks
    // read the same stream. They fetch it before their loops, so it is not in their times.
    static std::unique_ptr<TChipStream> s;
    if (!s) {
        s = std::make_unique<TChipStream>(benchDir().filePath("big.tmp"));
        s->WriteAllChips({fullCompound()}, 21425712);
        s->UnCombineChips();
    }
    return *s;
}

void BM_ReadPageBinary(benchmark::State& state) {
    TChipStream& s = bigStream();
    const int pages = s.GetPageCount();
    for (auto _ : state) {
        // Pages count from 1: bounded(pages) yields 0 to pages - 1, so the result runs from 1 to
        // the last page. Random pages keep the reads from simply running on through the file.
        const int page = 1 + int(QRandomGenerator::global()->bounded(pages));
        TArrBinChipF p = s.ReadPage(page);
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["records"] = s.RecordCount;
}
BENCHMARK(BM_ReadPageBinary)->Unit(benchmark::kMicrosecond);

// What the result list shows: a page of 1000 numbered bet texts.
void BM_GetPageTexts(benchmark::State& state) {
    TChipStream& s = bigStream();
    const int pages = s.GetPageCount();
    // The list is reused by all passes, so its storage need not start from nothing each time.
    QStringList lines;
    for (auto _ : state) {
        const int page = 1 + int(QRandomGenerator::global()->bounded(pages));
        s.GetPageTexts(lines, page);
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["records"] = s.RecordCount;
}
BENCHMARK(BM_GetPageTexts)->Unit(benchmark::kMicrosecond);

// Opening and loading a stream file reads every record once to check it and count its bets.
void BM_OpenCheckedStream(benchmark::State& state) {
    TChipStream& s = bigStream();
    // The file is opened by name through a second object below, so its header must first be
    // brought in line with the records that the split wrote.
    s.WriteHeader();
    for (auto _ : state) {
        // The object lives for one pass only, so the time covers opening, checking and closing.
        TChipStream opened(s.FileName());
        benchmark::DoNotOptimize(opened.TotalBets);
    }
    state.counters["records"] = s.RecordCount;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.RecordCount) * 7);
}
BENCHMARK(BM_OpenCheckedStream)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadCheckedStream(benchmark::State& state) {
    TChipStream& s = bigStream();
    s.WriteHeader();
    // The target has a file of its own and is created once; each pass loads the big file into it
    // again, over the result of the pass before.
    TChipStream target(benchDir().filePath("load.tmp"));
    for (auto _ : state) {
        target.LoadBinFile(s.FileName());
        benchmark::DoNotOptimize(target.TotalBets);
    }
    state.counters["records"] = s.RecordCount;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.RecordCount) * 7);
}
BENCHMARK(BM_LoadCheckedStream)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
