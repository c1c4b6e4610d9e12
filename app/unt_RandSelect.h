#pragma once
// Free selection: cuts the result down by a random or even sample, a range of rows or of bet
// counts, or by deleting chosen rows.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TChipStream;

namespace dv {

class IProgressSink;

struct TRandSelectParams {
    enum PageKind { Random = 0, Custom = 1, DeleteRows = 2 };
    int Page = DeleteRows;
    // random page
    bool MoneyLimit = true;
    QString Money = QStringLiteral("2000");
    enum ScopeKind { All = 0, Odd = 1, Even = 2, Spread = 3 };
    int Scope = All;
    // custom page
    bool FromTo = true;
    QString FromID = QStringLiteral("1"), ToID = QStringLiteral("1");
    QString CountMin = QStringLiteral("1"), CountMax = QStringLiteral("999");
    // deletion page
    QStringList Rows;
};

struct TRandSelectOutcome {
    bool Done = false;
    QString Warning;     // why it refused
    QString FocusEdit;   // the edit to focus after the warning
    int64_t Before = 0, After = 0;
};

class TRandSelectFunc {
public:
    // beforeWrite runs once the selection is sound, right before the result is replaced.
    static TRandSelectOutcome Run(TChipStream& s, const TRandSelectParams& p, IProgressSink& progress,
                                  const std::function<void()>& beforeWrite = {});
    // "自由选注处理完成！..."
    static QString ReportText(int64_t before, int64_t after);
    // Inserts a row number keeping the list ascending; 0, empty and present numbers are ignored.
    static void AddRowNumber(QStringList& rows, const QString& text);
};

} // namespace dv
