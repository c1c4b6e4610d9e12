// Program entry.
#include "unt_AppMain.h"

#include <QApplication>

// The application object is made first and outlives RunProgram's windows.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return dv::RunProgram();
}
