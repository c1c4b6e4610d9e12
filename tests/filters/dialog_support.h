#pragma once
// Helpers of the catalogue dialog tests: a scripted filter assistant, a row of the condition
// list clicked, pictures of a dialog, and the whole edit of a filter through the modal seam.
#include "TfrmSupFltBase.h"
#include "dv_test_support.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace dvtest {

// The filter assistant answers `answer` and records what it was asked, for its lifetime.
class ScriptedAssistant {
public:
    struct Call {
        QString caption;
        QString text;
        int help;
    };
    explicit ScriptedAssistant(const QString& answer = QString()) : answer_(answer) {
        dv::TFltDialogHooks::SetFltAssistant([this](const QString& c, const QString& t, int h) {
            calls.push_back({c, t, h});
            return answer_;
        });
    }
    ~ScriptedAssistant() { dv::TFltDialogHooks::SetFltAssistant({}); }
    void answer(const QString& a) { answer_ = a; }
    QList<Call> calls;

private:
    QString answer_;
};

// Selects row `row` of the condition list as a click does.
inline void ClickRow(dv::TfrmSupFltBase& dlg, int row) {
    QListView* v = dlg.lstFilter;
    v->setCurrentIndex(v->model()->index(row, 0));
    v->selectionModel()->select(v->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    dlg.lstFilterClick();
}

// A picture of the shown dialog under the test-output folder; true when it holds more than a
// flat colour.
inline bool GrabDialog(QWidget& w, const QString& name) {
    w.show();
    QApplication::processEvents();
    const QString png = grabToPng(&w, name);
    return hasContent(png, 200);
}

// The filter's own EditSettings with the modal seam answering: `drive` works the shown dialog;
// OK is pressed when it returns true, else the dialog is closed. Returns EditSettings' answer.
template <class Dialog>
bool EditThroughSeam(ScriptedModal& modal, dv::TFilter& filter, const std::function<bool(Dialog&)>& drive) {
    modal.onDialog([&](QDialog* d) {
        auto* dlg = dynamic_cast<Dialog*>(d);
        EXPECT_NE(dlg, nullptr) << d->objectName().toStdString();
        if (!dlg) return int(QDialog::Rejected);
        dlg->show();
        QApplication::processEvents();
        const bool ok = drive(*dlg);
        (ok ? dlg->btnOK : dlg->btnClose)->click();
        return dlg->result();
    });
    return filter.EditSettings();
}

} // namespace dvtest
