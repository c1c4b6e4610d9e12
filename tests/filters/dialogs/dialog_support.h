#pragma once
// Helpers of the catalogue dialog tests: clicking rows, reading controls, grabbing pictures.
#include "TCheckGroup.h"
#include "TfrmSupFltBase.h"
#include "TfrmSupFltBase2.h"
#include "dv_test_support.h"
#include "unt_FilterCatalogue.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QComboBox>
#include <QListView>
#include <QTreeView>
#include <QWidget>

namespace dvtest {

inline const int kYes = int(QMessageBox::Yes);
inline const int kNo = int(QMessageBox::No);
inline const int kOk = int(QMessageBox::Ok);

// A new filter of a catalogue type; none for a name the catalogue lacks.
inline std::unique_ptr<dv::TFilter> CatalogueFilter(const QString& type) {
    for (const dv::TCatalogueType& t : dv::CatalogueTypes())
        if (t.TypeName == type) return t.Create();
    return nullptr;
}

// Selects a row of a one-column list dialog as a click does.
inline void ClickRow(dv::TfrmSupFltBase* dlg, int row) {
    QListView* v = dlg->lstFilter;
    v->setCurrentIndex(v->model()->index(row, 0));
    v->selectionModel()->select(v->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    dlg->lstFilterClick();
}

inline void ClickRow(dv::TfrmSupFltBase2* dlg, int row) {
    QTreeView* v = dlg->lvwFilter;
    v->setCurrentIndex(v->model()->index(row, 0));
    v->selectionModel()->select(v->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    dlg->lvwFilterClick();
}

// The ticked items of a check group, by text, joined by ",".
inline QString Ticked(const dv::TCheckGroup* g) { return g->CheckedTexts(false).join(u','); }

// Ticks exactly the listed items (a comma list) of a check group.
inline void Tick(dv::TCheckGroup* g, const QString& values) { g->CheckTokens(values); }

inline void Select(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }

// Shows the dialog offscreen, saves its picture and hides it again; the picture's path.
inline QString GrabDialog(QWidget* w, const QString& name) {
    w->show();
    QApplication::processEvents();
    const QString png = grabToPng(w, name);
    w->hide();
    return png;
}

// The texts of the labels, buttons and check boxes shown narrower than their text needs (cut
// off at the dialog's size); the dialog must have been shown.
inline QStringList CutOffTexts(QWidget* top) {
    QStringList out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->isWindow()) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty()) continue;
            text = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            text = b->text();
        } else {
            continue;
        }
        const QSize hint = w->sizeHint();
        if (w->width() < hint.width() - 1 || w->height() < w->minimumSizeHint().height() - 1) out << text;
    }
    return out;
}

} // namespace dvtest
