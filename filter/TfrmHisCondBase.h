#pragma once
// The history-condition generators: the user ticks past draws (or enters bets), sets which
// positions to use, and the generated condition lines go back to the calling filter dialog.
// The lines themselves come from THisCondGen; the windows only collect the choices.
#include "TfrmFileBase.h"
#include "unt_HisCondGen.h"
#include "unt_LotIssue.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace dv {

class TfrmHisCondBase : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmHisCondBase(QWidget* parent = nullptr);
    ~TfrmHisCondBase() override;

    QStringList SelectedDraws; // filled by "生成过滤条件 =>"
    TArrIssue IssueRows;
    QString InitText;

    virtual QString GetSelectedDraws();
    virtual void LoadBetFile(const QString& file, QStringList& list);
    virtual QString BuildConditions() = 0;
    virtual bool CheckSettings() { return true; }
    virtual void SetInitText(const QString& text) { InitText = text; }

    // The generator of a service code (2003, 2004, 2005, 2010, 2011, 2013); none for others.
    static std::unique_ptr<TfrmHisCondBase> CreateForm(int code, QWidget* parent = nullptr);
    // Modal run: true and the lines (CR LF joined, repeats removed when ticked) on OK.
    static bool RunHisCondForm(int code, const QString& initText, int helpContext, QString& out);
    // Makes the plug-in service routine answer the six codes with these windows.
    static void InstallServices();

    // Base controls.
    QGroupBox* grpParams = nullptr;
    QGridLayout* paramLayout = nullptr;
    QTabWidget* pageChip = nullptr;
    QComboBox* cbxIssueMin = nullptr;
    QComboBox* cbxIssueMax = nullptr;
    QPushButton* btnQuery = nullptr;
    QTreeWidget* lvwRec = nullptr;
    QListWidget* lstChip = nullptr;
    QLabel* lblChipListInfo = nullptr;
    QPushButton* btnDeleteChip = nullptr;
    QPushButton* btnClearChip = nullptr;
    QPushButton* btnLoadChip = nullptr;
    QPushButton* btnRevCheck = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QPushButton* btnUnCheckAll = nullptr;
    QPushButton* btnCreateFlt = nullptr;
    QListWidget* lstFilter = nullptr;
    QPushButton* btnClearFlt = nullptr;
    QCheckBox* chkIsDelRepeatFlt = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    int HelpContext = 0;

    // Position controls shared by five generators.
    QComboBox* cbxRedType = nullptr;
    QWidget* pnlBits = nullptr;
    QList<QCheckBox*> chkgrpBit;
    QWidget* pnlCount = nullptr;
    QComboBox* cbxRedCount = nullptr;

    // Adds the draws as unticked rows (what "刷新" does with the issue range).
    void ShowDraws(const TArrIssue& rows);
    // Appends bet lines to the second page, ticked.
    void AddChipLines(const QStringList& lines);
    void FillIssueBoxes();
    void btnQueryClick();
    void btnCreateFltClick();
    void btnOKClick();
    void btnLoadChipClick();
    // The lines of lstFilter as they go back to the caller.
    QString ResultText() const;

protected:
    void showEvent(QShowEvent* e) override;
    // "号码组合：" etc.: type box, position boxes 1..n, run length 1..n.
    void AddPositionControls(const QString& typeCaption, const QString& countCaption, int positions, int defaultCount);
    THisCondParams PositionParams() const;
    int AddParamRow(const QString& caption, QWidget* w);

private:
    void SetChecks(int mode); // 0 all, 1 none, 2 invert
    void UpdateChipInfo();
    bool m_Shown = false;
};

class TfrmHisCondFree : public TfrmHisCondBase {
    Q_OBJECT
public:
    explicit TfrmHisCondFree(QWidget* parent = nullptr);
    QString BuildConditions() override;
    QRadioButton* rdbAllCode = nullptr;
    QRadioButton* rdbCodeGw = nullptr;
    QRadioButton* rdbCodeSw = nullptr;
};

class TfrmHisCondDisComb : public TfrmHisCondBase {
    Q_OBJECT
public:
    explicit TfrmHisCondDisComb(QWidget* parent = nullptr);
    QString BuildConditions() override;
};

class TfrmHisCondEigen : public TfrmHisCondBase {
    Q_OBJECT
public:
    explicit TfrmHisCondEigen(QWidget* parent = nullptr);
    QString BuildConditions() override;
};

class TfrmHisCondPosMod : public TfrmHisCondBase {
    Q_OBJECT
public:
    explicit TfrmHisCondPosMod(QWidget* parent = nullptr);
    QString BuildConditions() override;
};

class TfrmHisCondGwType : public TfrmHisCondBase {
    Q_OBJECT
public:
    explicit TfrmHisCondGwType(QWidget* parent = nullptr);
    QString BuildConditions() override;
    QComboBox* cbxItem = nullptr;
    QCheckBox* chkAllItem = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QCheckBox* chkGwType[6] = {};
};

class TfrmHisCondCommFz : public TfrmHisCondBase {
    Q_OBJECT
public:
    explicit TfrmHisCondCommFz(QWidget* parent = nullptr);
    QString BuildConditions() override;
    void SetInitText(const QString& text) override;
    QComboBox* cbxFZType = nullptr;
    QCheckBox* chkIncBlue = nullptr;
};

} // namespace dv
