#include "fuzz_support.h"

#include "TdmLottery.h"
#include "unt_AppPath.h"
#include "unt_FilterCatalogue.h"
#include "unt_ModalSeam.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace dvfuzz {

namespace {
QTemporaryDir* g_home = nullptr;
TdmLottery* g_db = nullptr; // lives until the process ends: Qt's own clean-up runs after ours
bool g_dbTried = false;
} // namespace

QString Folder() { return g_home->path(); }

QString WriteInput(const uint8_t* data, size_t size, const QString& name) {
    const QString path = Folder() + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("cannot write the input file", path);
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

QString Text(const uint8_t* data, size_t size) {
    return dv::TTextFile::FromGbk(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

bool OpenHistory() {
    if (g_dbTried) return g_db != nullptr;
    g_dbTried = true;
    const QString shipped = QStringLiteral(DV_SOURCE_DIR) + "/resources/data/dazezo.db";
    const QString copy = Folder() + "/data/dazezo.db";
    QDir().mkpath(Folder() + "/data");
    if (!QFile::copy(shipped, copy)) return false;
    auto* db = new TdmLottery;
    if (!db->OpenDatabase(copy)) return false;
    g_db = db;
    dmLottery = g_db;
    return true;
}

void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "\n*** %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace dvfuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Inputs are files: a folder in memory where there is one, so saves cost no disk syncs.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir home(base + "/dv-fuzz-XXXXXX");
    dvfuzz::g_home = &home;
    qputenv("DEDIVANTIRO_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    static int qtArgc = 1;
    static char name[] = "dv-fuzz";
    static char* qtArgv[] = {name, nullptr};
    // Never destroyed: its clean-up would run after the static objects it needs.
    new QApplication(qtArgc, qtArgv);
    QApplication::setApplicationName("dediVantiro");
    dv::TAppPath::Reset();
    // Every filter type built so far can be created by name.
    dv::RegisterCatalogueFilters();
    // Nobody answers: every box gets its default (Cancel, No, no file).
    dv::TModalSeam::SetAnswerer([](const dv::ModalRequest&) { return dv::ModalAnswer{}; });
    // Qt's warnings about the inputs would drown libFuzzer's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg) dvfuzz::Fail("Qt fatal", msg);
    });
    (void)argc;
    (void)argv;
    return 0;
}
