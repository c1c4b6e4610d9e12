#pragma once
// Batch fitting settings ("批量过滤助手设置"): the reference bets (draws of an issue range, or a
// list typed or imported by the user), the coverage share and the outlier switch.
#include "TfrmFileBase.h"
#include "unt_LotteryDef.h"

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace dv {

class TfrmBatFltSetBase : public TfrmFileBase {
    Q_OBJECT
public:
    using CreateFn = TfrmBatFltSetBase* (*)(QWidget* parent);

    // Shows the dialog made by create modally; on OK fills the set. Cancel leaves it unchanged.
    static bool Execute(CreateFn create, TBatFltSet& set);

    explicit TfrmBatFltSetBase(QWidget* parent = nullptr);
    ~TfrmBatFltSetBase() override;

    // The draws of the chosen range: SQL text with "?" parameters, filled into params.
    virtual QString BuildIssueQuery(QVariantList& params);
    virtual QString GetReferenceBets();
    virtual void LoadBetFile(const QString& file, QStringList& list) = 0;

    // Fills the issue boxes and runs the query once (done when the dialog is first shown).
    void PrepareShow();
    void FillIssues();
    void btnRefreshKjClick();
    void btnOKClick();
    void btnLoadChipClick();
    void btnInput1Click();
    void btnDeleteChipClick();
    void btnClearChipClick();
    void UpdateChipListInfo();

    QTabWidget* pageChip = nullptr;
    QComboBox* cbxIssueMin = nullptr;
    QComboBox* cbxIssueMax = nullptr;
    QTableWidget* grdIssue = nullptr;
    QListWidget* lstChip = nullptr;
    QLabel* lblChipListInfo = nullptr;
    QCheckBox* chkDeleteSup = nullptr;
    QSpinBox* edtOverlayRate = nullptr;
    QString FResultText; // the reference bets taken on OK
    QStringList FResultIssues; // their issues when they are draws of the history

protected:
    void showEvent(QShowEvent* event) override;
    // Adds the game's lottery id to the query (the base does; the program's dialog does not).
    virtual bool WithLotteryId() const { return true; }

private:
    int FDefaultIssues = 30;
    bool FShown = false;
};

} // namespace dv
