// Speed of the super media dialog's work over many media: the number statistics of 1000
// compounds (the counting alone, and the statistics window filled as the user sees it, with its
// progress window) and the check of 1000 media lines.
#include "TfrmStat310.h"
#include "unt_MediaFiles.h"
#include "unt_MediaLines.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>

namespace {

// Compounds of 6-12 front and 2-4 back numbers, as media publish them.
QStringList Compounds(int n) {
    // The fixed seed yields the same compounds in every run, so times can be compared between
    // runs.
    QRandomGenerator rng(310);
    QStringList out;
    for (int i = 0; i < n; ++i) {
        // Draws count distinct numbers by shuffling the whole range and keeping its head. The sort
        // puts them in ascending order again, and each is padded to two digits: 7, 12 and 3 become
        // "03 07 12".
        auto pick = [&](int from, int to, int count) {
            QList<int> all;
            for (int v = from; v <= to; ++v) all << v;
            std::shuffle(all.begin(), all.end(), rng);
            all = all.mid(0, count);
            std::sort(all.begin(), all.end());
            QStringList t;
            for (int v : all) t << QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
            return t.join(u' ');
        };
        // bounded(7) yields 0 to 6, so 6 to 12 front numbers are picked; bounded(3) yields 0 to 2,
        // so 2 to 4 back numbers.
        out << pick(1, 35, 6 + int(rng.bounded(7))) + " + " + pick(1, 12, 2 + int(rng.bounded(3)));
    }
    return out;
}

void BM_MediaCodeCount(benchmark::State& state) {
    const QStringList c = Compounds(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(dv::TMediaLines::CountFrontCodes(c).Total);
}

void BM_MediaCodeStatWindow(benchmark::State& state) {
    const QStringList c = Compounds(int(state.range(0)));
    for (auto _ : state) {
        // The window is created and destroyed within each pass, so its construction and teardown
        // are part of the time, and no pass finds a table already filled.
        dv::TfrmStat310 form;
        form.SetCompounds(c);
        benchmark::DoNotOptimize(form.sgrdResultCodeCount->rowCount());
    }
}

void BM_MediaLinesCheck(benchmark::State& state) {
    const QStringList c = Compounds(int(state.range(0)));
    QStringList lines;
    // One record serves all lines: only the name and the compound change, the other fields keep
    // their initial values.
    dv::TMediaSetList m;
    for (int i = 0; i < c.size(); ++i) {
        m.MediaName = QStringLiteral("媒体%1").arg(i);
        m.Compound = c[i];
        lines << dv::TMediaFiles::SupMediaLine(m);
    }
    // The lines were formatted above, outside the timing; only the validation is measured.
    for (auto _ : state) {
        int first = 0;
        benchmark::DoNotOptimize(dv::TMediaLines::Validate(lines, first).size());
    }
}

} // namespace

BENCHMARK(BM_MediaCodeCount)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediaCodeStatWindow)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediaLinesCheck)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // QApplication reads the platform when it is constructed, so this must come first. A value set
    // by the caller wins, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The folder is declared before app and therefore destroyed after it, so it exists for as long
    // as the application does.
    if (qEnvironmentVariableIsEmpty("DEDIVANTIRO_HOME")) qputenv("DEDIVANTIRO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
