#pragma once
// Helpers of the catalogue dialog tests: a scripted filter assistant, a row of the condition
// list clicked, pictures of a dialog, and the whole edit of a filter through the modal seam.
#include "TfrmBatFltSetBase.h"
#include "TfrmSetFltBound.h"
#include "TfrmSupFltBase.h"
#include "dv_test_support.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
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

// The texts of the message boxes and questions shown so far (dialogs left out).
inline QStringList Messages(const ScriptedModal& modal) {
    QStringList out;
    for (const dv::ModalRequest& r : modal.requests())
        if (r.kind != dv::ModalKind::Dialog) out << r.text;
    return out;
}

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

// What the value picker showed: its values and those ticked when it opened.
struct PickerSeen {
    QStringList values, ticked;
};

// The value picker's next showing: what it shows is recorded, `tick` are ticked (the others
// unticked) and OK pressed; with nothing to tick it is cancelled.
inline void PickValues(ScriptedModal& modal, PickerSeen& seen, const QStringList& tick) {
    modal.onDialog([&seen, tick](QDialog* d) {
        auto* p = dynamic_cast<dv::TfrmSetFltBound*>(d);
        EXPECT_NE(p, nullptr);
        if (!p) return int(QDialog::Rejected);
        seen = {};
        for (int i = 0; i < p->chkValue->count(); ++i) {
            QListWidgetItem* it = p->chkValue->item(i);
            seen.values << it->text();
            if (it->checkState() == Qt::Checked) seen.ticked << it->text();
            it->setCheckState(tick.contains(it->text()) ? Qt::Checked : Qt::Unchecked);
        }
        if (tick.isEmpty()) return int(QDialog::Rejected);
        p->btnOKClick();
        return p->result();
    });
}

// The batch-fitting dialog's next showing: the draws from..to at full coverage, OK.
inline void FitToDraws(ScriptedModal& modal, const QString& from, const QString& to) {
    modal.onDialog([from, to](QDialog* d) {
        auto* dlg = dynamic_cast<dv::TfrmBatFltSetBase*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        dlg->show();
        QApplication::processEvents();
        dlg->cbxIssueMin->setCurrentText(from);
        dlg->cbxIssueMax->setCurrentText(to);
        dlg->edtOverlayRate->setValue(100);
        dlg->btnOKClick();
        return dlg->result();
    });
}

} // namespace dvtest
