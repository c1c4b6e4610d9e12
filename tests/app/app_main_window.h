#pragma once
// The real main window of a test: no project of an earlier test loads into it, its boxes and
// dialogs go through the scripted seam, and it closes without asking to save.
#include "TfrmMain.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QFile>

namespace dvtest {

struct MainWindowFixture {
    ScriptedModal modal;
    dv::TfrmMain w;
    MainWindowFixture() {
        QFile::remove(programFolder() + "/LastProj.tmp");
        w.show();
        QApplication::processEvents();
    }
    ~MainWindowFixture() {
        w.SetProjModified(false);
        w.close();
    }
};

} // namespace dvtest
