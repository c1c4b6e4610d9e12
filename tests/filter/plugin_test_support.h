#pragma once
// Paths of the test plug-ins and access to their test-only exports.
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_Filter_Base.h"
#include "unt_PluginModule.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QString>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace dvtest {

// A test plug-in as the build made it ("dvtest_flt_full" and so on).
inline QString PluginPath(const QString& name) {
    return QStringLiteral(DV_TEST_PLUGIN_DIR) + u'/' + name + QStringLiteral(".dll");
}

// Copies a test plug-in below the program folder ("com/flt"), returns the copy's path.
inline QString InstallPlugin(const QString& name, const QString& folder = QStringLiteral("com/flt")) {
    const QString dir = dv::TAppPath::ProgramFolder() + u'/' + folder;
    QDir().mkpath(dir);
    const QString target = dir + u'/' + name + QStringLiteral(".dll");
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(PluginPath(name), target)) << target.toStdString();
    return target;
}

// The test-only exports of the module loaded from path (the same module a filter uses).
class PluginProbe {
public:
    explicit PluginProbe(const QString& path) : module_(dv::TPluginModule::Load(path)) {
        EXPECT_NE(module_, nullptr) << path.toStdString();
    }
    QString Log() {
        auto fn = reinterpret_cast<const char* (*)()>(resolve("DvtLog"));
        return fn ? QString::fromLatin1(fn()) : QString();
    }
    // The log as GBK text (settings texts hold Chinese).
    QString LogText() {
        auto fn = reinterpret_cast<const char* (*)()>(resolve("DvtLog"));
        return fn ? QStringDecoder("GBK").decode(QByteArray(fn())) : QString();
    }
    void ClearLog() {
        auto fn = reinterpret_cast<void (*)()>(resolve("DvtClearLog"));
        if (fn) fn();
    }
    bool MultiThread() {
        auto fn = reinterpret_cast<int (*)()>(resolve("DvtMultiThread"));
        return fn && fn() != 0;
    }
    QString FuncState() {
        auto fn = reinterpret_cast<const char* (*)()>(resolve("DvtFuncState"));
        return fn ? QStringDecoder("GBK").decode(QByteArray(fn())) : QString();
    }

private:
    QFunctionPointer resolve(const char* name) { return module_ ? module_->resolve(name) : nullptr; }
    std::shared_ptr<QLibrary> module_;
};

// Puts a bet into the current-bet buffers of this thread; returns its text as the run builds it.
inline QString SetCurrentBet(const QString& bet) {
    TAChipFunc::StrToBinChip(bet, FltChipF);
    TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
    return dv::TBetText().Text();
}

} // namespace dvtest
