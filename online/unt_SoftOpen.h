#pragma once
// The start report's answer (key=value pairs) to the report the program sends shortly after it
// is shown, and the screen size that report and others describe. What the answer changes is
// the main window's business; this unit only reads texts.
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

class TSoftOpen {
public:
    // The request itself is TServerPages::SoftOpen.
    // The screen as the server requests describe it ("UserPixel"): the primary screen's size.
    static QSize ScreenSize();

    // The answer as lines: trimmed, every "<br>" a line break.
    static QStringList AnswerLines(const QString& answer);
    // The trimmed text after the first "=" of the first line whose key is `key` (letter case
    // ignored); empty when no line has it.
    static QString Value(const QStringList& lines, const QString& key);
    // The server accepted the report: its "result" is "1".
    static bool IsAccepted(const QStringList& lines);

    // Minutes between two loop ticks from a "LoopInteval" value: none for an empty value or one
    // that is not a number; a number outside 1-1440 is brought to the nearer end.
    static std::optional<int> LoopMinutes(const QString& value);
    static constexpr int kMinLoopMinutes = 1;
    static constexpr int kMaxLoopMinutes = 1440;
    static constexpr int kDefaultLoopMinutes = 30;
};

} // namespace dv
