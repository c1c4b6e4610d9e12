// Speed of the draw-data import: the whole shipped history as a draw-data text file into an
// empty database, with FL_KJStat and the media hits brought up to date.
#include "TdmLottery.h"
#include "unt_LotteryData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

// The shipped history written out in the program's own export format.
QString ExportShippedHistory(const QTemporaryDir& dir, int& rows) {
    // Work goes on in a copy inside the temporary folder, so the shipped database stays as it is.
    // QFile::copy carries the permissions over too, and a read-only original would give a
    // read-only copy, hence the added owner write bit.
    const QString copy = dir.path() + "/shipped.db";
    QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", copy);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    TdmLottery db;
    rows = 0;
    if (!db.OpenDatabase(copy)) return {};
    // ExportFile is given no database, so this one is put in the global dmLottery for the call.
    // The pointer is cleared on success and failure alike, before the local db goes out of scope.
    dmLottery = &db;
    const QString text = dir.path() + "/history.txt";
    QString error;
    const bool ok = dv::TLotteryData::ExportFile(dv::TDrawExportKind::Records, text, rows, error);
    dmLottery = nullptr;
    return ok ? text : QString();
}

void BM_ImportWholeHistoryIntoEmptyDatabase(benchmark::State& state) {
    QTemporaryDir dir;
    int rows = 0;
    const QString text = ExportShippedHistory(dir, rows);
    // An empty path means the copy, the open or the export failed. Fewer than 2000 exported rows
    // is refused as well, as the time would not stand for a whole history.
    if (text.isEmpty() || rows < 2000) {
        state.SkipWithError("no shipped database");
        return;
    }
    int run = 0, imported = 0, stats = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TdmLottery>();
        // The running number gives each pass a database file of its own, so an import cannot meet
        // draws left by the pass before.
        const QString path = dir.path() + QStringLiteral("/empty%1.db").arg(run++);
        if (!db->OpenDatabase(path)) {
            state.SkipWithError("cannot create a database");
            return;
        }
        dmLottery = db.get();
        state.ResumeTiming();

        int skipped = 0;
        QString error;
        if (dv::TLotteryData::ImportFile(text, imported, skipped, error) != dv::TLotteryData::TImportStatus::Imported) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }

        // The order matters here: the count needs the open database, the global is cleared before
        // the object it points to is destroyed, and the file is removed only after that.
        state.PauseTiming();
        stats = db->QueryInt(QStringLiteral("SELECT COUNT(*) FROM FL_KJStat"), 0);
        dmLottery = nullptr;
        db.reset();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["draws"] = imported;
    state.counters["kjstat_rows"] = stats;
}
BENCHMARK(BM_ImportWholeHistoryIntoEmptyDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
