#pragma once
// Condition-list dialogs: the type's controls build one line, "添加" appends it, a selected
// row goes back into the controls, "替换" writes the controls over the selected row.
//
// A type fills the dialog either by overriding LineToControls / ControlsToLine, or without a
// subclass: SetEditor (its widget) plus SetLineConversion (its line conversion), e.g.
//     TfrmSupFltBase dlg;
//     dlg.SetEditor(editor);
//     dlg.SetLineConversion([=] { return editor->Line(); }, [=](const QString& l) { editor->Show(l); });
//     dlg.FilterCreator = [] { return std::make_unique<TMyFilter>(); };
//     return TfrmFltBase::EditFilter(*this, dlg);   // inside TMyFilter::EditSettings
#include "TfrmFltBase.h"

#include <QStringList>
#include <functional>

class QAction;
class QListView;
class QMenu;

namespace dv {

class TCondLineModel;

class TfrmSupFltBase : public TfrmFltBase {
    Q_OBJECT
public:
    explicit TfrmSupFltBase(QWidget* parent = nullptr);
    ~TfrmSupFltBase() override;

    // The condition lines; the list box shows them.
    QStringList FLines;
    // Adding a line that is already there (letter case ignored) asks first.
    bool CheckDuplicates = false;

    using ToLineFn = std::function<QString()>;
    using FromLineFn = std::function<void(const QString& line)>;
    // The type's line conversion, used by the default LineToControls / ControlsToLine.
    void SetLineConversion(ToLineFn controlsToLine, FromLineFn lineToControls);
    // The filter-assistant text, used by the default GetAideText.
    void SetAideText(std::function<QString()> aide) { FAideFn = std::move(aide); }

    // Shows one condition line in the type's controls.
    virtual void LineToControls(const QString& line);
    // One line from the controls; empty when nothing is to be added (the type warns itself).
    virtual QString ControlsToLine();

    QString GetConditionText() override;
    void SetConditionText(const QString& text, bool replace) override;
    QString GetAideText() override;
    void btnOKClick() override;

    // Row count from the line list; an index >= 0 is selected; the counter label follows.
    void RefreshCondList(int index);
    // The selected (current) row, -1 when none.
    int SelectedRow() const;
    // Appends the lines of a text (";" or line breaks), trimmed, skipping empty ones.
    void AddCondLines(const QString& text);

    void lstFilterClick();
    void btnAddClick();
    void btnReplaceClick();
    void btnDeleteClick();
    void btnDeleteAllClick();
    virtual void btnHisFltClick();
    void btnBatFltAideClick();
    void mnuCopyResultClick();
    void mnuSaveResultClick();
    void mnuClearResultClick();

    QLabel* lblInfo = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnHisFlt = nullptr;
    QListView* lstFilter = nullptr;
    QLabel* lblFltCountInfo = nullptr;
    QPushButton* btnBatFltAide = nullptr;
    QMenu* popValidateResult = nullptr;
    QAction* mnuCopyResult = nullptr;
    QAction* mnuSaveResult = nullptr;
    QAction* mnuClearResult = nullptr;

    // The editor column of the settings page (the type's controls and the note).
    QWidget* pnlCondEdit = nullptr;

private:
    void SelectRow(int row);
    void UpdateCountInfo();

    TCondLineModel* FModel = nullptr;
    ToLineFn FToLine;
    FromLineFn FFromLine;
    std::function<QString()> FAideFn;
    bool FItemHint = true;
};

} // namespace dv
