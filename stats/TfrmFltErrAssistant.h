#pragma once
// "容错助手": how many condition lines each past draw broke, for one filter, for the whole
// filter set or for a filter plug-in that reports its own values, as a trend, a histogram or a
// table, with the smallest and the largest count proposed as the tolerance range.
#include "TfrmStatBase.h"
#include "unt_FltErrStat.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dv {

class TDrawGridModel;
class TFilter;
class TFilterFactoryBase;

class TfrmFltErrAssistant : public TfrmStatBase {
    Q_OBJECT
public:
    explicit TfrmFltErrAssistant(QWidget* parent = nullptr);
    ~TfrmFltErrAssistant() override;

    // --- the three openers: each answers "min~max" when the user left with "返回设置" ---------
    // One prepared filter of a dialog.
    static QString ShowFilterErr(TFilter& filter, const QString& fltName, int helpContext);
    // The whole filter set (the program's, see SetFilterFactory, unless one is given).
    static QString ShowTotalErr(TFilterFactoryBase* factory = nullptr);
    // A plug-in filter of the program's filter set that reports its own values (service 2002).
    static QString ShowPluginErrAssistant(const QString& pluginName, const QString& settings, int helpContext);

    // Gives the program's filter set (the filter side's); none until the main window sets it.
    static void SetFilterFactory(std::function<TFilterFactoryBase*()> provider);
    static TFilterFactoryBase* FilterFactory();
    // Installs the window for the filter dialogs and for plug-ins (service 2002).
    static void InstallServices();

    // --- set-up (the openers call these) -----------------------------------------------------
    void SetFilter(TFilter& filter, const QString& fltName);
    void SetTotal(TFilterFactoryBase& factory);
    void SetPlugin(TFilterFactoryBase* factory, const QString& pluginName, const QString& settings);

    bool PrepareStatItem(int, const QString&) override { return true; }
    // Counts again when the range or the back-number box changed since the last count (or the
    // last one was cancelled), then builds the view that is chosen.
    void BuildStatReport(int kind) override;
    // The three views of the values.
    void DrawErrTrend();
    void DrawErrHistogram();
    void BuildErrTable();

    const TFltErrStat& Stat() const { return stat_; }
    // How many times the draws were counted (a view change alone counts nothing again).
    int CountRuns() const { return countRuns_; }
    // The draws of the grid (newest first).
    TDrawGridModel* GridModel() const { return gridModel_; }

    QCheckBox* chkIncBlue = nullptr;
    QLineEdit* edtFltSet = nullptr;
    QLineEdit* edtFltCon = nullptr;
    QPushButton* btnOneFltOk = nullptr;
    QPushButton* btnOneFltCancel = nullptr;
    QTableView* grdIssue = nullptr;
    QLabel* lblGridFooter = nullptr;

protected:
    void FormClose() override;

private:
    void RefreshGrid();
    bool Count();
    int source_ = 0;  // 0: through the filter objects; 1: the plug-in's values
    QString pluginSettings_;
    TFltErrStat stat_;
    QString countedKey_;
    int countRuns_ = 0;
    TDrawGridModel* gridModel_ = nullptr;
};

} // namespace dv
