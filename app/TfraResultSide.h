#pragma once
// The result side of the main window: the page list of the current result, its counts and
// paging, and the operations on the result (edit, add, delete, copy, clear, split, sort,
// shuffle, shrink, undo and redo, loading and saving result files, function plug-ins).
#include "TfrmMainBase.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TChipStream;

namespace dv {

class TResultModel;

class TfraResultSide : public QWidget, public IResultSide {
    Q_OBJECT
public:
    explicit TfraResultSide(TfrmMainBase* main, QWidget* parent);
    ~TfraResultSide() override;

    static constexpr int kPageSize = 1000;

    // IResultSide
    void ShowEmptyResult() override;

    // file empty: the current result's work file; nothing happens when the file is missing.
    void ShowResultPage(const QString& file, int page, bool refreshCounts);
    void ShowResultCount();
    // Snapshot before a change of the result; enables "投注结果恢复" by its result.
    bool SaveUnDoStep();
    // Builds the menu of function plug-ins ("功能插件"); returns the number of entries.
    int BuildFuncPluginMenu();

    QTableView* lstResult = nullptr;
    QLabel* lblResultCount = nullptr;
    QLabel* lblTotalPage = nullptr;
    QLineEdit* edtCurPage = nullptr;
    QPushButton* btnPriorPage = nullptr;
    QPushButton* btnNextPage = nullptr;
    QPushButton* btnJumpPage = nullptr;
    QMenu* popResult = nullptr;
    QMenu* mnuDllApp = nullptr;
    TResultModel* Model() const { return FModel; }

    // Handlers (public so that menus of other sides and tests reach them).
    void btnPriorPageClick(int tag);
    void actChipEditExecute();
    void actChipAddExecute();
    void actChipDeleteSelectExecute();
    void mnuCopyResultClick();
    void actResultClearExecute();
    void actResultUnCombineExecute();
    void actResultCombineExecute();
    void actResultSortExecute(int tag);
    void actResultRandSortExecute();
    void actResultFreeShrinkExecute(int tag);
    void actUnDoExecute();
    void actReDoExecute();
    void actChipResultToFsExecute();
    void actLoadResultExecute();
    void actSaveResultExecute();
    void actResultSaveToDirExecute();
    void actLoadFltChipExecute();
    void FuncPluginMenuClick(QAction* item);
    // Runs "RunApp" of the library on the result's work file, with the result's file closed
    // meanwhile. False when the library could not be used.
    bool RunFuncPlugin(const QString& path);

    // The shrink of the result: mode and extra text in, bets out (-1 cancelled). By default
    // (and after an empty routine) the current bet project's; tests may put another in.
    using ShrinkRoutine = std::function<int64_t(int mode, const QString& extra)>;
    static void SetShrinkRoutine(ShrinkRoutine routine);

private:
    TChipStream* Stream() const;
    QAction* MakeAction(const QString& name, const QString& caption, int tag = 0);
    void ShowPopup(const QPoint& pos);
    int CurrentRow() const;
    void SelectedRows(int& top, int& bottom) const;
    // The bet edit dialog on a bet text; false when cancelled.
    bool EditBetText(const QString& text, QString& result);
    // Replaces the result from a file (with an undo snapshot); false when it failed.
    bool LoadResultFile(const QString& file, bool binary);
    QString ResultCountText() const;
    void StepUnDoRing(bool forward);
    void SetUnDoEnabled(bool on);
    void SetReDoEnabled(bool on);

    TfrmMainBase* FMain;
    TResultModel* FModel = nullptr;
    QAction* actChipEdit = nullptr;
    QAction* actChipDeleteSelect = nullptr;
};

} // namespace dv
