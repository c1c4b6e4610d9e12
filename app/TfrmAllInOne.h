#pragma once
// "合并投注": pools several result files and keeps the single bets by how often they occur;
// "后区批量替换": the back numbers that replace those of the result.
#include "TfrmFileBase.h"
#include "unt_ResultMerge.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace dv {

class TFuncTableModel;

class TfrmAllInOne : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmAllInOne(QWidget* parent = nullptr);

    bool AddFile(const QString& file);
    void btnAddClick();
    void btnCurResultClick();
    void btnMergeClick();
    void SortColumn(int column);
    void btnSaveMergedClick();
    void btnSaveSourcesClick();
    // "返回投注 >>"; false when there is nothing to return.
    bool btnReturnClick();

    TResultMerge Merge;
    QTableView* lvwResult = nullptr;
    QTableView* lvwDest = nullptr;
    TFuncTableModel* srcModel = nullptr;
    TFuncTableModel* destModel = nullptr;
    QSpinBox* edtMin = nullptr;
    QSpinBox* edtMax = nullptr;
    bool Accepted = false;
    int SortMarks[3] = {0, 0, 0}; // 0 none, 1 ascending, 2 descending

private:
    void RefreshSources();
    void RefreshMerged();
};

class TfrmBlueReplace : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBlueReplace(QWidget* parent = nullptr);
    QList<int> SelectedBacks() const;
    void SetSelectedBacks(const QList<int>& backs);
    void btnAddClick();
    void btnReplaceClick();
    QStringList Items() const;

    QToolButton* ballBack[12] = {};
    QListWidget* lstSpecCode = nullptr;
    QCheckBox* chkReReplace = nullptr;
    QRadioButton* rdbReplaceAll = nullptr;
    QRadioButton* rdbReplaceSelect = nullptr;
};

} // namespace dv
