#pragma once
// Shared test helpers: scripted answers for the modal seam and paths of the test environment.
#include "unt_ModalSeam.h"

#include <QString>
#include <deque>
#include <functional>

namespace dvtest {

// Answers modal requests from a queue; unexpected requests get the default answer
// (Cancel/No, empty file name) and are recorded, so a test can assert the exact texts shown.
class ScriptedModal {
public:
    ScriptedModal();
    ~ScriptedModal();
    ScriptedModal& answer(int button, const QString& text = QString());
    ScriptedModal& onDialog(std::function<int(QDialog*)> drive);
    QList<dv::ModalRequest> requests() const { return dv::TModalSeam::Log(); }
    QStringList texts() const;

private:
    std::deque<dv::ModalAnswer> queue_;
    std::deque<std::function<int(QDialog*)>> dialogs_;
};

// For its lifetime nothing is shipped beside the program (an empty stand-in folder), so a test
// sees only what its program folder holds.
class NoShippedData {
public:
    NoShippedData();
    ~NoShippedData();
    NoShippedData(const NoShippedData&) = delete;
    NoShippedData& operator=(const NoShippedData&) = delete;

private:
    QString folder_;
};

// The per-process program folder that the test main set up.
QString programFolder();
// Shared reference data (draw history, designs) beside the repository.
QString sharedDataPath(const QString& relative);
// Saves a picture of the widget under the build's test-output folder; returns the path.
QString grabToPng(class QWidget* w, const QString& name);
// Whether the saved picture is more than one flat colour: over minDiffering of its sampled
// pixels (every second one each way) differ from the top-left one.
bool hasContent(const QString& png, int minDiffering);

} // namespace dvtest
