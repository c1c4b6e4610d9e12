#pragma once
// Windows of other subsystems that the filter dialogs open: the filter assistant and the
// tolerance assistant (draw statistics), the draw list of the "历史" button, the history
// statistics window, the statistics of the current result for one item ("结果统计"), the media
// statistics beside the media filter and the hit sort windows of a compound list ("分布工具").
// Their owners install them at start-up; until then a button says that the window is not
// available. The main window also tells the dialogs its current result (the hit statistics window
// counts it).
#include <QString>
#include <functional>

class QWidget;
class TChipStream;

namespace dv {

class IProgressSink;
class TFilter;
class TFilterFactory;
class TfraChipBase;

// What the media bet dialog edits.
struct TMediaBetEdit {
    QString MediaName;
    QString ChipText;
    bool NameEditable = true;  // off when an existing row is edited
    bool AutoCount = true;     // "自动添加注数": the name gets "_" and the single-bet count
};

class TFltDialogHooks {
public:
    // --- pieces of the main window's side that the media dialogs use ---
    // The ball grid of the number entry, made as a child of `parent`. Without one installed the
    // dialogs get a frame with one bet-text edit.
    using ChipFrameMaker = std::function<TfraChipBase*(QWidget* parent)>;
    // The template editor's picker on a template file (kind: TMediaTemplates::TKind): the chosen
    // template's name, or nothing when cancelled.
    using TemplatePicker = std::function<QString(int kind, const QString& file)>;
    // The media bet dialog; true on OK with the edit filled in.
    using MediaBetEditor = std::function<bool(TMediaBetEdit& edit, QWidget* parent)>;
    // The main window's filter run on a filter set of the caller's: `fill` puts the filters
    // and the total tolerance into the emptied filter factory of the main window, then the run
    // prepares them, takes the undo snapshot and filters the result. False when it did not
    // run through; `message` is the text for the user either way.
    using FilterRun = std::function<bool(const std::function<void(TFilterFactory&)>& fill, QString& message)>;

    static void SetChipFrameMaker(ChipFrameMaker hook);
    static void SetTemplatePicker(TemplatePicker hook);
    static void SetMediaBetEditor(MediaBetEditor hook);
    static void SetFilterRun(FilterRun hook);
    static bool HasChipFrameMaker();
    static bool HasTemplatePicker();
    static bool HasMediaBetEditor();
    static bool HasFilterRun();

    static TfraChipBase* CreateChipFrame(QWidget* parent);
    static QString SelectTemplate(int kind, const QString& file);
    static bool EditMediaBet(TMediaBetEdit& edit, QWidget* parent);
    static bool RunFilters(const std::function<void(TFilterFactory&)>& fill, QString& message);

    static QString TemplatePickerMissingText() { return QStringLiteral("模板编辑器暂不可用。"); }
    static QString MediaBetEditorMissingText() { return QStringLiteral("媒体投注编辑窗口暂不可用。"); }
    static QString FilterRunMissingText() { return QStringLiteral("主窗口的过滤操作暂不可用。"); }

    // The filter assistant for an item: answers "min~max", or nothing when cancelled.
    using FltAssistant = std::function<QString(const QString& caption, const QString& aideText, int helpContext)>;
    // The tolerance assistant for a prepared filter: answers "min~max", or nothing.
    using ErrAssistant = std::function<QString(TFilter& filter, const QString& fltName, int helpContext)>;
    // The draw list: the chosen draw as a bet text, or nothing when cancelled.
    using DrawPicker = std::function<QString()>;
    // The history statistics window opened on a report item.
    using StatWindow = std::function<void(int itemId)>;
    // The statistics of the current result for an item over a position mask ("YYYYYnn"); the
    // window says itself when the result holds no bets.
    using ResultStat = std::function<void(const QString& item, const QString& mask, int helpContext)>;
    // The media statistics window beside the dialog.
    using MediaStat = std::function<void()>;
    // Hits between a compound list (one bet text a line) and the current result: per compound
    // (media to bet) or per result bet (bet to media).
    using HitSort = std::function<void(const QString& compounds)>;

    // The current result of the main window: the stream, the split of its compound records into
    // single bets (with an undo step first; false when cancelled, the result then as it was) and
    // the reload of the result list (page 1, counts refreshed).
    struct TResultHost {
        std::function<TChipStream*()> Result;
        std::function<bool(IProgressSink& progress)> Split;
        std::function<void()> Reload;
    };
    static void SetResultHost(TResultHost host);
    static const TResultHost& ResultHost();
    // The current result; nullptr outside the main window's life.
    static TChipStream* CurrentResult();

    // An empty function uninstalls.
    static void SetFltAssistant(FltAssistant hook);
    static void SetErrAssistant(ErrAssistant hook);
    static void SetDrawPicker(DrawPicker hook);
    static void SetStatWindow(StatWindow hook);
    static void SetResultStat(ResultStat hook);
    static void SetMediaStat(MediaStat hook);
    static void SetHitSort(HitSort hook);
    static void SetHitResult(HitSort hook);

    static bool HasFltAssistant();
    static bool HasErrAssistant();
    static bool HasDrawPicker();
    static bool HasStatWindow();
    static bool HasResultStat();
    static bool HasMediaStat();
    static bool HasHitSort();
    static bool HasHitResult();

    // The calls of the dialogs; without a window installed they show the not-available box and
    // answer nothing.
    static QString ShowFltAssistant(const QString& caption, const QString& aideText, int helpContext);
    static QString ShowFilterErr(TFilter& filter, const QString& fltName, int helpContext);
    static QString PickDraw();
    static void ShowStatItem(int itemId);
    static void ShowResultStat(const QString& item, const QString& mask, int helpContext);
    static void ShowMediaStat();
    static void ShowHitSort(const QString& compounds);
    static void ShowHitResult(const QString& compounds);

    static QString FltAssistantMissingText() { return QStringLiteral("过滤助手窗口暂不可用。"); }
    static QString ErrAssistantMissingText() { return QStringLiteral("容错助手窗口暂不可用。"); }
    static QString DrawPickerMissingText() { return QStringLiteral("开奖数据窗口暂不可用。"); }
    static QString StatWindowMissingText() { return QStringLiteral("历史数据统计窗口暂不可用。"); }
    static QString ResultStatMissingText() { return QStringLiteral("结果统计窗口暂不可用。"); }
    static QString MediaStatMissingText() { return QStringLiteral("媒体数据统计窗口暂不可用。"); }
    static QString HitSortMissingText() { return QStringLiteral("命中统计窗口暂不可用。"); }
};

} // namespace dv
