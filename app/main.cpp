// Program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("dediVantiro");
    QMainWindow w;
    w.setObjectName("frmMain");
    w.setWindowTitle("dediVantiro 1.13");
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
