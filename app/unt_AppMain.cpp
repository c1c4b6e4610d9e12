#include "unt_AppMain.h"

#include "TfrmInput.h"
#include "TfrmMain.h"
#include "TfrmProgress.h"
#include "TfrmSplash.h"
#include "unt_AppPath.h"
#include "unt_InstanceGuard.h"
#include "unt_SoftUpdate.h"
#include "unt_WorkFiles.h"
#include "unt_daigou.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace dv {
namespace {
QPointer<QTranslator> g_qtTranslator;
} // namespace

bool InstallQtTranslations() {
    if (g_qtTranslator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // The program speaks Chinese whatever the system's language is.
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    g_qtTranslator = t;
    return true;
}

void RemoveQtTranslations() {
    if (!g_qtTranslator) return;
    QCoreApplication::removeTranslator(g_qtTranslator);
    delete g_qtTranslator;
}

int RunProgram() {
    QApplication::setApplicationName(QStringLiteral("dediVantiro"));
    QApplication::setApplicationVersion(QStringLiteral("1.13"));
    InstallQtTranslations();

    // The guard runs before anything of the program folder is touched.
    TInstanceGuard guard;
    if (!guard.Start()) return guard.Answered() ? kExitWokeRunning : kExitNoAnswer;
    // Only now is this the folder's one instance: what a killed run left half-saved can go.
    TWorkFiles::RemoveStale(TAppPath::ProgramFolder(), TWorkFiles::RememberedFolders());

    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // The purchase service's addresses, key and connection pool, before the main window.
    unt_daigou::ModuleStart();
    TfrmMain* main = nullptr;
    try {
        main = new TfrmMain;
    } catch (const std::exception&) {
        delete splash; // the window has told the user why it cannot start
        unt_daigou::ModuleEnd();
        return 1;
    }
    guard.SetOnWake([main] { main->BringToFront(); });
    // The progress and input dialogs of the program live as long as the application.
    auto progress = std::make_unique<TfrmProgress>();
    TfrmProgress::SetInstance(progress.get());
    auto input = std::make_unique<TfrmInput>();
    TfrmInput::SetInstance(input.get());
    main->show();
    main->repaint();

    delete splash;
    QApplication::processEvents();
    const int rc = QApplication::exec();
    delete main;
    unt_daigou::ModuleEnd();
    // An accepted software update: the updater takes over once the window is gone.
    TSoftUpdate::StartPendingUpdater();
    TfrmInput::SetInstance(nullptr);
    TfrmProgress::SetInstance(nullptr);
    return rc;
}

} // namespace dv
