/*
 * Stands between the tests and the program's global hooks: it scripts the answers to modal
 * requests, swaps the shipped-data folder and saves widget pictures for checking. The modal
 * answerer and the folder override are process-wide, so the constructors set them and the
 * destructors reset them, and two objects of one kind should not overlap.
 */
#include "dv_test_support.h"

#include "unt_AppPath.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace dvtest {

ScriptedModal::ScriptedModal() {
    dv::TModalSeam::ClearLog();
    dv::TModalSeam::ForgetChosenFolder(); // each test's file dialogs start afresh
    dv::TModalSeam::SetAnswerer([this](const dv::ModalRequest& r) {
        if (r.kind == dv::ModalKind::Dialog) {
            // Dialogs have a queue of their own and leave the plain answers alone. The entry is
            // removed before it runs, so a dialog opened from within it gets the next one.
            if (!dialogs_.empty()) {
                auto drive = std::move(dialogs_.front());
                dialogs_.pop_front();
                return dv::ModalAnswer{drive(r.dialog), {}, 0};
            }
            return dv::ModalAnswer{QDialog::Rejected, {}, 0};
        }
        if (!queue_.empty()) {
            auto a = queue_.front();
            queue_.pop_front();
            return a;
        }
        // With the queue empty, message boxes get Ok and other requests get No.
        const bool box = r.kind == dv::ModalKind::Error || r.kind == dv::ModalKind::Info
                      || r.kind == dv::ModalKind::Warning;
        return dv::ModalAnswer{box ? int(QMessageBox::Ok) : int(QMessageBox::No), {}, 0};
    });
}

ScriptedModal::~ScriptedModal() { dv::TModalSeam::SetAnswerer({}); }

ScriptedModal& ScriptedModal::answer(int button, const QString& text) {
    queue_.push_back(dv::ModalAnswer{button, text, 0});
    return *this;
}

ScriptedModal& ScriptedModal::onDialog(std::function<int(QDialog*)> drive) {
    dialogs_.push_back(std::move(drive));
    return *this;
}

QStringList ScriptedModal::texts() const {
    QStringList out;
    for (const auto& r : dv::TModalSeam::Log()) out << r.text;
    return out;
}

NoShippedData::NoShippedData() {
    folder_ = dv::TAppPath::ProgramFolder() + "/~no-shipped-data";
    QDir().mkpath(folder_);
    dv::TAppPath::OverrideShippedDataFolder(folder_);
}

NoShippedData::~NoShippedData() {
    // The override is lifted before the folder it names is deleted.
    dv::TAppPath::OverrideShippedDataFolder(QString());
    QDir(folder_).removeRecursively();
}

QString programFolder() { return dv::TAppPath::ProgramFolder(); }

QString sharedDataPath(const QString& relative) {
    return QDir::cleanPath(QStringLiteral(DV_SHARED_DIR_STR) + "/data/" + relative);
}

// A second picture with the same name replaces the first.
QString grabToPng(QWidget* w, const QString& name) {
    const QString dir = QDir::tempPath() + "/dv-test-pictures";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    w->grab().save(path);
    return path;
}

// A missing or unreadable picture counts as having no content. A 100 by 100 picture gives 2500
// samples, and exactly minDiffering differing ones are not enough.
bool hasContent(const QString& png, int minDiffering) {
    QImage img(png);
    if (img.isNull()) return false;
    const QRgb first = img.pixel(0, 0);
    int differing = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) differing += img.pixel(x, y) != first;
    return differing > minDiffering;
}

} // namespace dvtest
