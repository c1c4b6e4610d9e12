#pragma once
// Base of the setting dialog of every built-in filter type: the own and super tolerance panel,
// single-filter ".flt" files, the simulation page that explains one bet, and the tolerance
// assistant. A type fills the condition slots; TfrmSupFltBase fills them for line lists.
#include "TfrmFileBase.h"
#include "unt_LotteryDef.h"

#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace dv {

class TFilter;

class TfrmFltBase : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmFltBase(QWidget* parent = nullptr);
    ~TfrmFltBase() override;

    // True until OK was accepted.
    bool Cancelled = true;
    // The filter's type name: the key of ".flt" files and the default file name. The caption
    // follows it unless a type sets its own.
    QString FltName;
    // Help topic of "帮 助" (and handed to the assistants).
    int HelpContext = 0;
    // Makes the filter that the simulation and the tolerance assistant run (the type's own
    // CreateFilter may be overridden instead).
    std::function<std::unique_ptr<TFilter>()> FilterCreator;

    // --- slots that the types fill ---
    // max >= min; when not and asked, a warning.
    virtual bool CheckRange(int min, int max, bool showMessage);
    // The condition lines (no tolerance lines), CR LF joined.
    virtual QString GetConditionText() = 0;
    // Puts condition lines into the dialog, replacing or appending.
    virtual void SetConditionText(const QString& text, bool replace) = 0;
    // The item text handed to the filter assistant.
    virtual QString GetAideText();
    // A new filter of the dialog's type (the caller owns it), or none.
    virtual std::unique_ptr<TFilter> CreateFilter();
    // OK closes only when true.
    virtual bool ValidateSettings();
    // Tolerance lines into the panel, the rest through SetConditionText.
    virtual void LoadFilterText(const QString& text, bool replace);
    // Tolerance lines of the panel followed by GetConditionText.
    virtual QString SaveFilterText();

    // The whole edit of one filter: text in, modal dialog, text back on OK. True when OK.
    static bool EditFilter(TFilter& filter, TfrmFltBase& dialog);

    static void FillRangeCombo(QComboBox* combo, int from, int selected, int to);
    static bool AskClearBeforeLoad();
    static bool AskAddToBatchList();
    // Open dialog in the ".flt" folder, then the condition of the type in the chosen file.
    QString LoadCondFile(const QString& typeName);
    // Save dialog, then a new ".flt" file with the one key; false when cancelled or failed
    // (error, when given, says why a save failed).
    bool SaveCondFile(const QString& typeName, const QString& text, QString* error = nullptr);
    static QString FltFileFilter() { return QStringLiteral("过滤设置文件(*.flt)|*.flt"); }
    // The folder of the ".flt" dialogs.
    static QString FltCondFolder();

    // The key of the type in ".flt" files: FltName, or the caption when no name was set.
    QString TypeKey() const;

    // Shows the super range (the media filters do); it works without the own range.
    void ShowSuperRange(bool show);
    bool SuperRangeShown() const { return FSuperShown; }
    // Both ranges of the panel in order; a range with min above max is refused with a warning.
    bool CheckToleranceRanges();

    // Places the type's controls on the settings page.
    void SetEditor(QWidget* editor);
    virtual QWidget* EditorHost() const;

    // --- actions ---
    void chkCanErrClick();
    void btnSaveClick(bool fromButton = true);
    void btnLoadClick();
    virtual void btnOKClick();
    void btnCloseClick();
    void btnHelpClick();
    void btnFltValidateClick();
    void btnComplexInputClick();
    void btnHisErrClick();

    // --- controls (named as the windows they stand for) ---
    QTabWidget* pageFlt = nullptr;
    QWidget* tabFilter = nullptr;
    QWidget* tabFltValidate = nullptr;
    QWidget* pnlEditor = nullptr;
    QPushButton* btnHisErr = nullptr;
    QFrame* pnlTool = nullptr;
    QCheckBox* chkCanErr = nullptr;
    QSpinBox* edtCanErr1 = nullptr;
    QSpinBox* edtCanErr2 = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* chkCanSupErr = nullptr;
    QSpinBox* edtCanSupErr1 = nullptr;
    QSpinBox* edtCanSupErr2 = nullptr;
    QLabel* lblSupErr = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QLineEdit* edtAChip = nullptr;
    QPushButton* btnComplexInput = nullptr;
    QPushButton* btnFltValidate = nullptr;
    QLabel* lblFltTimes = nullptr;
    QLabel* lblCanErr = nullptr;
    QLabel* lblFltResult = nullptr;
    QListWidget* lstFltValidate = nullptr;
    QListWidget* lstResult = nullptr;

    static QString SimulationSection() { return QStringLiteral("frmFltValidate"); }
    static QString DefaultSimulationBet() { return QStringLiteral("01 02 03 04 05 + 01 02"); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The settings page's layout: the editor host first, the assistant row last.
    QVBoxLayout* FFilterLayout = nullptr;

private:
    bool FSuperShown = false;
};

} // namespace dv
