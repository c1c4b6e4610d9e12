// INI-style readers and writers on large files: a settings section read key by key, filter-set
// files saved and loaded, and template files parsed. Each runs at 1000 to 20000 keys and
// reports its growth, which must stay linear.
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_IniEditor.h"
#include "unt_TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& benchDir() {
    static QTemporaryDir d(QDir::tempPath() + "/dv-bench-XXXXXX");
    return d;
}

QString path(const QString& name) { return benchDir().path() + "/" + name; }

// A settings file with one section of n keys between two small ones.
QString settingsFile(int n) {
    const QString file = path(QStringLiteral("keys%1.ini").arg(n));
    if (QFile::exists(file)) return file;
    QString text = QStringLiteral("[前]\r\na=1\r\n\r\n[插件]\r\n");
    for (int i = 0; i < n; ++i) text += QStringLiteral("plugin%1=1.0&_&作者&_&com/flt/p%1.so\r\n").arg(i);
    text += QStringLiteral("\r\n[后]\r\nb=2\r\n");
    dv::TTextFile::WriteBytes(file, dv::TTextFile::ToGbk(text));
    return file;
}

void BM_SettingsSectionKeyByKey(benchmark::State& state) {
    const QString file = settingsFile(int(state.range(0)));
    for (auto _ : state) {
        auto ini = TExtIniFile::ForPath(file);
        QStringList keys;
        ini->ReadSection(QStringLiteral("插件"), keys);
        qsizetype total = 0;
        for (const QString& k : keys) total += ini->ReadString(QStringLiteral("插件"), k, QString()).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// A set of n filters of distinct (plug-in) names, all members of the total tolerance.
void fillFactory(dv::TFilterFactory& f, int n) {
    for (int i = 0; i < n; ++i) {
        dv::TFilter* x = f.CreateFilter(QStringLiteral("插件过滤%1").arg(i));
        x->FltText = QStringLiteral("条件%1\r\n第二行").arg(i);
        x->Index = i;
        x->InTotalErr = true;
    }
    f.SetTotalErr(true, 1, 3);
}

void BM_FilterSetSave(benchmark::State& state) {
    const int n = int(state.range(0));
    dv::TFilterFactory f;
    fillFactory(f, n);
    const QString file = path(QStringLiteral("save%1.kqp").arg(n));
    for (auto _ : state) {
        QFile::remove(file);
        if (!f.SaveToFile(file)) state.SkipWithError("save failed");
    }
    state.SetComplexityN(n);
}

void BM_FilterSetLoad(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString file = path(QStringLiteral("load%1.kqp").arg(n));
    {
        dv::TFilterFactory f;
        fillFactory(f, n);
        QFile::remove(file);
        f.SaveToFile(file);
    }
    for (auto _ : state) {
        dv::TFilterFactory f;
        if (!f.LoadFromFile(file) || f.GetCount() != n) state.SkipWithError("load failed");
    }
    state.SetComplexityN(n);
}

void BM_TemplateParse(benchmark::State& state) {
    const int n = int(state.range(0));
    QString text;
    for (int s = 0; s < n / 100; ++s) {
        text += QStringLiteral("[模板%1]\r\n").arg(s);
        for (int i = 0; i < 100; ++i) text += QStringLiteral("媒体%1=2-5@_@1-6\r\n").arg(s * 100 + i);
    }
    text += QStringLiteral("[大模板]\r\n");
    for (int i = 0; i < n; ++i) text += QStringLiteral("媒体%1=2-5@_@1-6\r\n").arg(i);
    for (auto _ : state) benchmark::DoNotOptimize(dv::TTemplateFile::Parse(text).sections.size());
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_SettingsSectionKeyByKey)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FilterSetSave)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FilterSetLoad)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TemplateParse)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Plug-in names are looked up in the settings of a program folder of our own.
    qputenv("DEDIVANTIRO_HOME", benchDir().path().toUtf8());
    dv::TFilterFactory::SetPluginLookup([](const QString&) { return QString(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
