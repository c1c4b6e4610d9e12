#pragma once
// The common-condition frame on the main window: 16 indicator rows with a minimum and a maximum,
// each switched on, optionally tolerant. The main window turns it into the common filter's
// condition text and tolerant-row list for every run, and back when a project is loaded.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QHBoxLayout;
class QGridLayout;

namespace dv {

class TFilter;

class TfrmCommFltBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 16;

    explicit TfrmCommFltBase(QWidget* parent = nullptr);
    ~TfrmCommFltBase() override;

    // The type name the main window creates the filter under.
    QString Hint() const { return QStringLiteral("常用过滤"); }

    // Finds each row's controls by name and fills the range combo boxes.
    virtual void InitFrame();

    QString GetFilterText() const;
    // Every ticked row's minimum at most its maximum; otherwise, when asked, the filter dialogs'
    // warning, and the first such row's minimum takes the focus.
    bool CheckRanges(bool showMessage);
    QString GetErrItems() const;
    void SetFilterText(const QString& text);
    void SetErrItems(const QString& list);
    void UncheckAll();
    // The total tolerance is on: tolerant boxes of ticked rows may be used.
    void SetCanErrEnabled(bool flag);
    bool CanErrEnabled() const { return FCanErrEnabled; }

    // The filter assistant for one row; it answers "min~max" or nothing. Without one of the
    // frame's own, the filter dialogs' assistant (TFltDialogHooks) answers.
    using FltAssistant = std::function<QString(const QString& fltName, const QString& item, int helpContext)>;
    static void SetFltAssistant(FltAssistant assistant);

    // Row i (1..16) controls, found by InitFrame.
    QCheckBox* RowCheck(int i) const { return FComm[i - 1]; }
    QComboBox* RowMin(int i) const { return FMin[i - 1]; }
    QComboBox* RowMax(int i) const { return FMax[i - 1]; }
    QCheckBox* RowCanErr(int i) const { return FCanErr[i - 1]; }
    QString ItemName(int i) const;

    // Fills a combo box with the numbers from..to and selects the one equal to value.
    static void FillRangeCombo(QComboBox* combo, int from, int to, int value);

    void btnSelectFltAClick();
    void btnCanErrAClick();
    void btnBatFltAideClick();

protected:
    virtual QString ShowFltAssistant(const QString& text, int helpContext);
    virtual std::unique_ptr<TFilter> CreateFilter();
    virtual void SetItemZone(int row, const QString& prefix);
    virtual QString GetItemZone(int row) const;
    // The row click action: enabling, then the modified flag.
    virtual void RowClicked(int row);

    QHBoxLayout* FHeader = nullptr;
    QGridLayout* FGrid = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Explicitly enabled (whatever the frame's own state).
    static bool OwnEnabled(const QWidget* w);

private:
    void chkComm1Click(int row);
    void lblCommFlt1Click(int row);
    static void SelectText(QComboBox* combo, const QString& text);

    bool FCanErrEnabled = false;
    QCheckBox* FComm[kRows] = {};
    QComboBox* FMin[kRows] = {};
    QComboBox* FMax[kRows] = {};
    QCheckBox* FCanErr[kRows] = {};
    QLabel* FLabel[kRows] = {};
};

} // namespace dv
