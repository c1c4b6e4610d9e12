#pragma once
// "中奖查询": every bet of the result against a draw, the winners listed with their prizes.
#include "TfrmFileBase.h"
#include "unt_LotIssue.h"
#include "unt_ShotQuery.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSqlQueryModel;
class QStatusBar;
class QTableView;

namespace dv {

class TfraLotDsChip;

class TfrmShotQuery : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmShotQuery(QWidget* parent = nullptr);
    ~TfrmShotQuery() override;

    void btnQueryClick();
    void SaveQueryList();
    void SaveQueryResult();
    // Writes the grid as text, CSV, HTML, RTF or spreadsheet (format 1..5).
    bool ExportGrid(const QString& file, int format);
    void SelectIssue(const QString& issue);

    QComboBox* cbxRange = nullptr;
    QListWidget* lstIssue = nullptr;
    QLineEdit* edtChip = nullptr;
    TfraLotDsChip* fraChip = nullptr;
    QLabel* lblBonus = nullptr;
    QLabel* lblFooter = nullptr;
    QTableView* grdResult = nullptr;
    QSqlQueryModel* model = nullptr;
    QStatusBar* stbInfo = nullptr;
    TArrWinMod Rules;
    TLotIssueInfo Draw;
    QString LastMessage;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Reopen();
    void IssueChanged();
    QString OrderBy() const;
    int sortColumn_ = -1;
    int sortState_ = 0; // 0 none, 1 descending, 2 ascending
    bool syncing_ = false;
    bool shown_ = false;
};

} // namespace dv
