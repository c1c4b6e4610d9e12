#pragma once
// The bet assistant (hit history of a pick method) belongs to the statistics side, which
// installs it at start-up; until then the button says that the window is not available.
#include <QString>
#include <functional>

namespace dv {

class TChipAssistantHook {
public:
    using Assistant = std::function<void(const QString& name, const QString& param)>;
    static void Set(Assistant hook);
    static bool Installed();
    static void ShowChipAssistant(const QString& name, const QString& param);
    static QString MissingText() { return QStringLiteral("投注助手窗口暂不可用。"); }
};

} // namespace dv
