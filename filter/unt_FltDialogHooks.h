#pragma once
// Windows of other subsystems that the filter dialogs open: the filter assistant and the
// tolerance assistant (draw statistics), the draw list of the "历史" button, the history
// statistics window, the statistics of the current result for one item ("结果统计") and the
// media statistics beside the media filter. Their owners install them at start-up; until then a
// button says that the window is not available.
#include <QString>
#include <functional>

namespace dv {

class TFilter;

class TFltDialogHooks {
public:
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

    // An empty function uninstalls.
    static void SetFltAssistant(FltAssistant hook);
    static void SetErrAssistant(ErrAssistant hook);
    static void SetDrawPicker(DrawPicker hook);
    static void SetStatWindow(StatWindow hook);
    static void SetResultStat(ResultStat hook);
    static void SetMediaStat(MediaStat hook);

    static bool HasFltAssistant();
    static bool HasErrAssistant();
    static bool HasDrawPicker();
    static bool HasStatWindow();
    static bool HasResultStat();
    static bool HasMediaStat();

    // The calls of the dialogs; without a window installed they show the not-available box and
    // answer nothing.
    static QString ShowFltAssistant(const QString& caption, const QString& aideText, int helpContext);
    static QString ShowFilterErr(TFilter& filter, const QString& fltName, int helpContext);
    static QString PickDraw();
    static void ShowStatItem(int itemId);
    static void ShowResultStat(const QString& item, const QString& mask, int helpContext);
    static void ShowMediaStat();

    static QString FltAssistantMissingText() { return QStringLiteral("过滤助手窗口暂不可用。"); }
    static QString ErrAssistantMissingText() { return QStringLiteral("容错助手窗口暂不可用。"); }
    static QString DrawPickerMissingText() { return QStringLiteral("开奖数据窗口暂不可用。"); }
    static QString StatWindowMissingText() { return QStringLiteral("历史数据统计窗口暂不可用。"); }
    static QString ResultStatMissingText() { return QStringLiteral("结果统计窗口暂不可用。"); }
    static QString MediaStatMissingText() { return QStringLiteral("媒体数据统计窗口暂不可用。"); }
};

} // namespace dv
