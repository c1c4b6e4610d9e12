#pragma once
// The frame of every statistics window: the issue range in two lists, the report items on the
// left, and the report view on the right, either a page written from a template or a chart,
// with the chart's tool bar, zoom and scroll of the range by keys and buttons, full-screen
// display, printing and saving, and the statistics settings. What an item computes is up to
// the derived windows (PrepareStatItem and BuildStatReport).
#include "TfrmFileBase.h"
#include "TfrmStatConfig.h"
#include "unt_ModalSeam.h"

#include <QList>
#include <QRect>
#include <cstdint>
#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QVBoxLayout;

namespace dv {

class TStatChartView;
struct TStatRange;

class TfrmStatBase : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmStatBase(QWidget* parent = nullptr);
    ~TfrmStatBase() override;

    // --- operations of the derived windows, in slot order ----------------------------------
    virtual QString GetTemplateFile();
    virtual bool PrepareStatItem(int itemId, const QString& parameter) = 0;
    virtual void BuildStatReport(int itemId) = 0;
    virtual void SetStatItem(int itemId);
    // Opens a window of the class on an item, modally, and frees it when it is closed.
    template <class Form>
    static int ShowStatItem(int itemId) {
        // The window belongs to the desktop, not to the window that opened it.
        auto form = std::make_unique<Form>(nullptr);
        form->SetStatItem(itemId);
        form->btnQueryClick();
        return TModalSeam::Exec(form.get());
    }

    // Empties every series of the chart.
    void ClearChartSeries();
    // Both issue lists: every issue, newest first; the default range of DefaultIssues draws up
    // to the current issue.
    void FillIssueRange();
    void LoadStatSettings();
    void ApplyStatSettings();

    // --- handlers ------------------------------------------------------------------------
    void btnQueryClick();
    void btnPrintClick();
    void btnSaveClick();
    void btnHelpClick();
    void btnChart3DClick();
    void btnClearBgImgClick();
    void btnConfigClick();
    // An item chosen by an action or a group item: its tag, caption and hint become the
    // current item, then its report is built.
    void actStatExecute(int itemId, const QString& caption, const QString& parameter);
    void actStatExecute(QAction* action);
    void actFullScrExecute();
    void actWindowScreenExecute();
    void actChartPriorExecute();
    void actChartNextExecute();
    void actChartMoreExecute();
    void actChartDecExecute();
    void actPageUpExecute();
    void actPageDownExecute();
    void Chart1ClickSeries(int index);

    // Prints the view that is showing (the chart or the page); false when there is nothing.
    bool PrintTo(QPrinter& printer);
    bool IsFullScreen() const { return fullScreen_; }
    // The chart is the view in front (else the page).
    bool ChartShown() const;
    // The action of the window's item list with this tag; null when none.
    QAction* StatAction(int itemId) const;
    const QList<QAction*>& StatActions() const { return statActions_; }
    QAction* Action(const QString& name) const;

    static QString NoPrinterText() { return QStringLiteral("对不起，打印失败！\r\n可能您没有正确安装打印机！"); }
    static QString NoItemText() { return QStringLiteral("对不起，请在左边栏目中选择要统计的项目！"); }
    static QString InfoText() { return QStringLiteral("感谢使用Vantiro彩票系列软件产品！"); }

    // --- window state --------------------------------------------------------------------
    QString ItemCaption;
    int ItemID = -1;
    QString TemplatePath;
    int LineWide = 1;
    int ChartColor = 16777215;
    int LineColor = 255;
    int DefaultIssues = 30;
    bool ShowBgBmp = true;
    QString ItemParam;
    int64_t Minimum = 0;  // x 10000
    int64_t Maximum = 0;
    QString SummaryText;
    int GuessRows = 1;
    int HelpContext = 0;

    // --- components ----------------------------------------------------------------------
    QFrame* pnlTop = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTo = nullptr;
    QLabel* lblIssue = nullptr;
    QComboBox* cbxIssueMin = nullptr;
    QComboBox* cbxIssueMax = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnQuery = nullptr;
    QSplitter* pnlMain = nullptr;
    QFrame* pnlItem = nullptr;
    QFrame* pnlMap = nullptr;
    QFrame* pnlInfo = nullptr;
    QLabel* lblInfo = nullptr;
    QToolButton* btnPageUp = nullptr;
    QToolButton* btnPageDown = nullptr;
    QFrame* RzPanel2 = nullptr;
    QFrame* pnlTool = nullptr;
    QFrame* pnlToolShare = nullptr;
    QFrame* pnlChartTool = nullptr;
    QTextBrowser* webStat = nullptr;
    TStatChartView* Chart1 = nullptr;
    QFrame* pnlExitFullScreen = nullptr;
    QToolButton* btnExitWindowScreen = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnFullScreen = nullptr;
    QToolButton* btnChartDec = nullptr;
    QToolButton* btnChartMore = nullptr;
    QToolButton* btnChartPrior = nullptr;
    QToolButton* btnChartNext = nullptr;
    QToolButton* btnConfig = nullptr;
    QToolButton* btnChart3D = nullptr;
    QToolButton* btnChartZFT = nullptr;
    QToolButton* btnChartZST = nullptr;
    QToolButton* btnHtmlTable = nullptr;
    QToolButton* btnChartAxis = nullptr;
    QToolButton* btnClearBgImg = nullptr;
    QButtonGroup* grpView = nullptr;

protected:
    // The base's show step (runs at every show that is not the window system's own).
    virtual void FormShow();
    // Shown before the window closes (IncBlue and the window's placement are written here).
    virtual void FormClose();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

    // Where the derived windows put their own controls of the top panel (after the range).
    QHBoxLayout* TopExtra() const { return topExtra_; }
    QVBoxLayout* ItemLayout() const { return itemLay_; }
    QAction* AddStatAction(const char* name, const QString& caption, int tag, const QString& hint = {});
    // The assistants' panel under the report: the item, the answer (which the user may correct
    // before he takes it back when it is editable), "返回设置" to accept and "取消" to reject.
    struct TAnswerPanel {
        QLineEdit* Item = nullptr;
        QLineEdit* Answer = nullptr;
        QPushButton* Ok = nullptr;
        QPushButton* Cancel = nullptr;
    };
    TAnswerPanel AddAnswerPanel(bool answerEditable);
    // The page or the chart in front; the chart's tool bar shown or not.
    void ShowPageView();
    void ShowChartView(bool withChartTools);
    // Shows the info text, or the page note of a report shown a page at a time.
    void SetInfoNote(const QString& note);
    // The report page a page at a time: the page the next report shows (-1: the newest).
    int PageIndex = -1;
    void SetPageButtons(int pageCount, int pageIndex);

    // The range as indexes into the lists (newest first).
    struct TRangeIdx {
        int Count, Min, Max;
    };
    TRangeIdx RangeIndexes() const;
    void SetRangeIndexes(int min, int max);

private:
    // A zoom or scroll step of the range; when it moved, the report is built again.
    void MoveRange(bool (*step)(TStatRange&));
    void BuildForm();
    void InstallKeyPreview(QWidget* root);
    bool HandlePreviewKey(QKeyEvent* event);
    void RestorePlacement();
    void SavePlacement();
    QAction* MakeAction(const char* name, const QString& caption, const QString& shortcut);

    QHBoxLayout* topExtra_ = nullptr;
    QVBoxLayout* itemLay_ = nullptr;
    QList<QAction*> statActions_;
    QList<QAction*> actions_;
    bool fullScreen_ = false;
    QRect savedGeometry_;
    bool savedMaximized_ = false;
    bool closing_ = false;
};

} // namespace dv
