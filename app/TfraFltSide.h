#pragma once
// The filter side of the main window: the common-condition tab, the 37 advanced slots on three
// tabs, one row per registered filter plug-in, the total tolerance, and the filter run.
#include "TfrmMainBase.h"

#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace dv {

class TFilterFactory;

// One advanced slot of the table: the filter type it holds and where it is shown.
struct TSupFltDef {
    int Slot;             // 1..37, the order in which the filters enter the factory
    int Tab;              // 1 "高级A", 2 "高级B", 3 "高级C"
    const char* Caption;
    const char* TypeName; // the key of the filter factory
    const char* Class;    // the filter class that implements it
    bool Typed;           // the edit takes typing (else only the filter's dialog sets it)
};

class TfraFltSide : public QWidget, public IFilterSide {
    Q_OBJECT
public:
    static constexpr int kSlotCount = 37;
    // The one table the slots are built from.
    static const TSupFltDef* SlotTable();

    explicit TfraFltSide(TfrmMainBase* main, QWidget* parent);
    ~TfraFltSide() override;

    // IFilterSide
    bool BuildFilterFactory() override;
    void StoreTotalErr() override;
    void ShowFilterFactory() override;
    void ClearAllFilters() override;

    // Finds the four controls of every slot in the three slot panels by their names.
    void BindSupFltControls();
    // The common frame into its tab, the plug-in rows, the total-tolerance numbers.
    void InitPanels();
    int BuildPluginFilterRows();
    // Slots whose filter type is not built stay disabled with a tooltip saying so.
    void RefreshSlotAvailability();

    // The filter run of the window: checks, preparation, undo snapshot, run, reload. True
    // when the run went through; message is what the user is told either way.
    bool RunFilter(QString& message);
    void actFilterExecute();

    // Handlers.
    void chkSupFlt1Click(QCheckBox* box);
    void edtSupFlt1Change();
    void btnSupFlt1Click(QPushButton* button);
    void chkTotalErrClick();
    void lblTotalErrClick();
    void btnSelectFltAClick(int tag);
    void btnCanErrAClick(int tag);
    void mnuClearFilterClick();
    void actFltValidateExecute(int tag);
    void UpdateTolerantEnabling();

    struct TSlot {
        QCheckBox* Check = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* Button = nullptr;
        QCheckBox* ErrCheck = nullptr;
    };
    struct TDllFltRow {
        QCheckBox* Check = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* Button = nullptr;
        QCheckBox* ErrCheck = nullptr;
    };
    const TSlot& Slot(int i) const { return FSlots[size_t(i - 1)]; }
    const std::vector<TDllFltRow>& DllRows() const { return FDllRows; }

    QTabWidget* pgcFilter = nullptr;
    QWidget* tabComm = nullptr;
    QScrollArea* scbSupFlt[3] = {};
    QScrollArea* scbDllDlt = nullptr;
    QCheckBox* chkTotalErr = nullptr;
    QComboBox* cbxTotalErr1 = nullptr;
    QComboBox* cbxTotalErr2 = nullptr;
    QLabel* lblTotalErr = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A missing plug-in library from the current data server into its path, installed only
    // when its signature verifies; false (the user told why) otherwise.
    static bool DownloadPlugin(const QString& name, const QString& path);
    TFilterFactory* Factory() const;
    QWidget* MakeSlotPanel(int tab);
    QWidget* PanelOf(int tag) const;
    // Builds and prepares each filter, asking for the ones that fail; false when the user stops.
    bool BuildAndPrepareAsking();
    static int SlotNumber(const QString& name, int prefixLength);

    TfrmMainBase* FMain;
    std::vector<TSlot> FSlots;
    std::vector<TDllFltRow> FDllRows;
    bool FPanelsBuilt = false;
};

} // namespace dv
