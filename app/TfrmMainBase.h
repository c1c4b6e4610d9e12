#pragma once
// The hub window: menus, tool bar, status bar, the three work areas (bet input, filters,
// result) and the life cycle of the program-wide objects.
//
// The window is built in pieces so that each side can grow in its own file:
//   TfrmMainBase.cpp          creation, showing, closing, project files
//   TfrmMainBase_Actions.cpp  the table of actions, menus and tool bar
//   TfrmMain*.cpp             the bet side of the concrete window
// Other sides add their controls into BetArea(), FilterArea() and ResultArea() and bind their
// work to actions with SetActionHandler().
#include "unt_LotXml.h"
#include "unt_MsnDown.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QScrollArea;
class QTimer;
class QToolBar;
class QVBoxLayout;
class QToolButton;
class QPushButton;

namespace dv {

class TAdImage;
class TClockTimer;
class TMainContext;
class TfrmCommFlt;
class TfraFltSide;
class TfraResultSide;

// The filter side of the window plugs in here: it moves the conditions between its controls and
// the global filter factory.
class IFilterSide {
public:
    virtual ~IFilterSide() = default;
    // Controls -> factory; false when the conditions cannot be built.
    virtual bool BuildFilterFactory() = 0;
    // The total-tolerance controls -> factory (the two numbers also when the box is unchecked).
    virtual void StoreTotalErr() = 0;
    // Factory -> controls, after a filter set was loaded.
    virtual void ShowFilterFactory() = 0;
    // Every condition cleared, without asking.
    virtual void ClearAllFilters() = 0;
};

// The result side: what "新建投注方案" shows.
class IResultSide {
public:
    virtual ~IResultSide() = default;
    // The single empty line " =" and the count "0"; the result file stays as it is.
    virtual void ShowEmptyResult() = 0;
};

class TfrmMainBase : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kProductName = "dediVantiro";
    static constexpr const char* kVersionText = "1.13";

    explicit TfrmMainBase(QWidget* parent = nullptr);
    ~TfrmMainBase() override;

    // --- places other sides fill ---------------------------------------------------------
    QWidget* BetArea() const { return pnlChipArea_; }
    QWidget* FilterArea() const { return pnlFltArea_; }
    QWidget* ResultArea() const { return pnlResultArea_; }
    QMenu* ChipMenu() const { return popChip_; }       // drop-down "投注操作"
    QMenu* FilterMenu() const { return popFilter_; }   // drop-down "过滤操作"

    // --- actions -------------------------------------------------------------------------
    // The action with this object name (nullptr when there is none).
    QAction* Action(const QString& name) const;
    QStringList ActionNames() const;
    // Binds the work of an action; actions without a handler tell the user that the
    // function is not available yet.
    void SetActionHandler(const QString& name, std::function<void()> handler);
    bool HasActionHandler(const QString& name) const { return handlers_.contains(name); }

    // --- the sides ---------------------------------------------------------------------
    void SetFilterSide(IFilterSide* side) { filterSide_ = side; }
    void SetResultSide(IResultSide* side) { resultSide_ = side; }

    // --- status bar ----------------------------------------------------------------------
    void SetStatusInfo(const QString& text);
    QProgressBar* ShareProgress() const { return prgShare_; }

    // The common-condition frame (the filter side puts it into its first tab).
    TfrmCommFlt* CommFltFrame() const { return frmCommFlt_; }

    // --- the window's own filter side and result list (TfrmMainBase_Sides.cpp) --------------
    TfraFltSide* FltSide() const { return fraFltSide_; }
    TfraResultSide* ResultSide() const { return fraResultSide_; }
    // Reloads the result list: page `page` of the current result; file empty means the
    // result's work file, and nothing happens when that file is missing.
    void ShowResultPage(const QString& file, int page, bool refreshCounts);
    void ShowResultCount();
    // Snapshot of the result before an operation changes it; enables "投注结果恢复".
    bool SaveUnDoStep();
    bool BuildFilterFactory();

    // --- the program-wide objects --------------------------------------------------------
    TMainContext& Context() const { return *ctx_; }

    // --- project, bet-set and filter-set files ---------------------------------------------
    bool LoadChipSet(const QString& file);
    bool SaveChipSet(const QString& file);
    bool LoadFltSet(const QString& file);
    bool SaveFltSet(const QString& file);
    bool LoadProject(const QString& file);
    bool SaveProject(const QString& file);
    bool SaveProjectParts(const QString& file, bool withBet, bool withFilter);
    // False when the user cancelled.
    bool AskSaveProject();
    // Index of the filter of that type name in the global factory (exact comparison), or -1.
    static int FindFilterIndex(const QString& typeName);
    bool IsProjModified() const;
    void SetProjModified(bool modified);
    static QString ProjectFilter();

    // Open and save dialogs; the save dialog adds the default extension and asks before
    // overwriting. Empty when cancelled.
    QString OpenFileDialog(const QString& filter, const QString& folder);
    QString SaveFileDialog(const QString& filter, const QString& folder, const QString& defaultName,
                           const QString& defaultExt);

    // --- caption pieces ------------------------------------------------------------------
    static QString GetAgentTag(const QString& agentName);
    static QString GetBuildDate();
    // Product name, agent tag, version and build date as the caption shows them.
    static QString BuildCaption(const QString& agentName, const QString& versionType);

    // Restores and raises the window (a later start of the program asked for it).
    void BringToFront();

    // Runs the handler of an action as the user would (menu, button or shortcut).
    void RunAction(const QString& name);

    // A work file of the program folder ("~CurTZ.tmp", "LastProj.tmp", ...).
    static QString WorkFile(const QString& name);
    static QString DefaultHomePage();

    // --- data servers (TfrmMainBase_Online.cpp) --------------------------------------------
    // Makes the root current: "/" added when its last character is not "/".
    void SetServerRoot(const QString& root);
    // "搜索数据更新服务器": the server search; a root found becomes current.
    void actConnTestExecute();

    // The message shown for functions that are not built yet.
    static QString NotAvailableText();

    // --- start report and online timers (TfrmMainBase_Online.cpp) -------------------------
    // One-shot, 500 ms after the first show: the start report, the banner, the automatic update
    // check. Loop: first after 5 s, then every LoopMinutes: forum links and pop-up messages.
    void TimerOnceTimer();
    void TimerLoopTimer();
    TClockTimer* TimerOnce() const { return timerOnce_; }
    TClockTimer* TimerLoop() const { return timerLoop_; }
    // The start report to the data servers, with fail-over (nothing when offline with the check on).
    void ReportSessionStart();
    // Nothing is reported when the program ends.
    void ReportSessionEnd() {}
    // A start report's answer from the root at that index of the server list: applied when its
    // "result" is "1"; false when refused (the next root is then asked).
    bool ParseSoftOpenAnswer(const QString& answer, const QString& root, int index);
    int StartRecID() const { return startRecID_; }
    // Follow-up work asked for by answers and callbacks, done from the event loop:
    // 101 broadcast page known, 102 forum-link address known, 103 pop-up messages arrived.
    void PostSoftNotify(int code);
    int WMSoftNotify(int code);
    // The automatic software-update check the one-shot timer runs when "autoupdate" is on.
    void SetAutoUpdateCheck(std::function<void()> check) { autoUpdateCheck_ = std::move(check); }
    // The member name the pop-up request sends (the member logged in, else the last one remembered).
    void SetMemberNameSource(std::function<QString()> source) { memberName_ = std::move(source); }

    // --- banner, forum links, pop-ups and broadcast (TfrmMainBase_Links.cpp) ---------------
    TAdImage* AdImage1() const { return adImage1_; }
    void RefreshBBSLinks();
    // A forum-link list as downloaded: kept and shown when it holds 8 links or more, else the
    // list in use is shown again. False for an empty answer.
    bool BBSInfoCallback(const QByteArray& xml);
    void ShowBBSLinks(const TArrLotBBSInfo& links);
    void SpeedButton1Click();
    void btnRefreshBbsInfoClick() { RefreshBBSLinks(); }
    void RequestPopMessages();
    void PopMessageCallback(const TArrMessRec& list);
    // A pop-up window for the oldest list of messages that arrived.
    void ShowPopMessage();
    void btnHomePageLinkClick();
    // The pop-up and broadcast windows still open.
    QList<QWidget*> OnlineWindows() const;
    static QString ForumFile();      // soft/BBSInfo.xml
    static QString ForumDownFile();  // soft/~BBSInfo.xml

    // --- member login and purchases (TfrmMainBase_Buy.cpp) --------------------------------
    // The login window when no member is logged in, or when forced; the status pane says who is.
    bool CheckMemberLogin(bool force);
    void btnLoginClick();
    void btnRegUserClick();
    // The member page of the purchase site for that page type and act, with the member's name
    // and password digest.
    QString MemberPageUrl(int urlType, const QString& act) const;
    // "参与合买", "过关统计": the page of this game for the entry's act.
    void actBuyLotExecute(QAction* sender);
    // The account pages and the purchase-menu items: the page of the entry's tag and act.
    void actAddMoneyExecute(QAction* sender);
    // "在线合买代购": the result list to the purchase client.
    void actBuyOnlineExecute();
    // One purchase menu from its settings key (the start report calls it again for a key it changed).
    virtual void BuildBuyMenu(int kind);
    // The purchase of the given bets through the confirmation; one purchase at a time.
    void ShowBuyConfirm(const QString& chipText, qint64 chipCount, int multiple);
    // Every line a bet of at least 5 distinct front numbers 1-35 and 2 distinct back numbers 1-12.
    virtual bool CheckChipFormat(const QStringList& lines);
    void RefreshBalance();
    // The single-bet purchase of the whole result (its button is kept hidden).
    void actDsDaiGouExecute(int multiple);
    // The work file handed to the purchase client.
    static QString BuyChipFile();

Q_SIGNALS:
    void SoftNotify(int code);

protected:
    // Overridable steps of the life cycle, in the order they run.
    virtual bool DoFilter(QString& message);
    virtual void InitPanels();
    virtual void BindSupFltControls();
    virtual void AfterFormShow() {}
    virtual void BeforeFormClose() {}
    virtual QString GetShrinkParam(int index);
    virtual QString GetCompoundText();
    virtual bool SetCompoundText(const QString& text);
    // Why a typed compound cannot be shown (empty when it can).
    virtual QString CheckCompoundText(const QString& text);
    virtual QString GetChipMethod();
    // Window -> current project (Context().Chip), and back.
    virtual bool FillChip();
    virtual bool ShowChip();

    // Folder setting of a file dialog ("ChipProjPath", "FltSetPath"; default the user folder).
    QString SettingsFolder(const QString& key) const;
    void StoreSettingsFolder(const QString& key, const QString& file);

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TfraFltSide;
    friend class TfraResultSide;
    void CreateSides();
    void InitSidePanels();
    // Tab moves as the window reads: the bet side and its buttons, the filter side and its
    // buttons, the result list, the forum links, then the banner strip and the toolbar.
    void ArrangeTabOrder();
    TfraFltSide* fraFltSide_ = nullptr;
    TfraResultSide* fraResultSide_ = nullptr;

    // TfrmMainBase_Actions.cpp
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateLayout();
    void CreateStatusBar();
    void BindFileActions();
    void BindSystemActions();
    void BindOnlineActions();
    void BindBuyActions();
    void ShowMemberStatus();
    QString SaleUrlRoot() const;
    // Server list, current root, hardware address and the help download, at creation.
    void LoadOnlineSettings();
    // The banner, the link labels and the home-page button above the work areas, and the forum
    // panel under the result.
    void CreateOnlinePanels(QWidget* strip, QWidget* resultSide);
    void ShowForumLinksAtStart();
    void StartOnline();
    void StopOnline();
    void OpenAddress(const QString& address);
    QAction* AddEntry(QMenu* menu, const QString& spec);
    void Trigger(const QString& name);

    void actFileNewProjExecute();
    void actFileLoadProjExecute();
    void actFileSaveProjExecute();
    void actFileLoadFltSetExecute();
    void actFileSaveFltSetExecute();
    void actFileLoadChipSetExecute();
    void actFileSaveChipSetExecute();
    void actCodeInputExecute();
    void actDataStatExecute();
    void mnuToolNotebookClick();
    void mnuToolCalcClick();
    void mnuAboutClick();
    void LoadAgentInfo();
    void DeleteWorkFiles();
    bool AutoLoadProj() const;

    std::unique_ptr<TMainContext> ctx_;
    IFilterSide* filterSide_ = nullptr;
    TfrmCommFlt* frmCommFlt_ = nullptr;
    IResultSide* resultSide_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, std::function<void()>> handlers_;

    QWidget* pnlChipArea_ = nullptr;
    QWidget* pnlFltArea_ = nullptr;
    QWidget* pnlResultArea_ = nullptr;
    QMenu* popChip_ = nullptr;
    QMenu* popFilter_ = nullptr;
    QLabel* stpInfo_ = nullptr;
    QProgressBar* prgShare_ = nullptr;
    QLabel* stpChip_ = nullptr;
    QLabel* stpUserID_ = nullptr;
    QLabel* stpTime_ = nullptr;
    TClockTimer* timerOnce_ = nullptr;
    TClockTimer* timerLoop_ = nullptr;
    // Every online request of the window: freed (and aborted) when the window closes.
    QObject* onlineCalls_ = nullptr;
    TAdImage* adImage1_ = nullptr;
    QWidget* pnlBBS_ = nullptr;
    QWidget* pnlBBSTile_ = nullptr;
    QWidget* scbLotBBSBox_ = nullptr;
    QScrollArea* scbLotBBS_ = nullptr;
    QToolButton* speedButton1_ = nullptr;
    QLabel* lblSoftLinkUrl_ = nullptr;
    QLabel* lblUserAskUrl_ = nullptr;
    bool bbsLabelsReady_ = false;
    int startRecID_ = 0;
    QList<TArrMessRec> pendingMessages_;
    QList<QPointer<QWidget>> onlineWindows_;
    std::function<void()> autoUpdateCheck_;
    std::function<QString()> memberName_;
    QTimer* clock_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    int undersized_ = 0; // resizes in a row that the window system made below the minimum
};

} // namespace dv
