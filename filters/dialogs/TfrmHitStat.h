#pragma once
// "投注结果匹配分布统计": for each compound of a filter's condition lines, how the bets of the
// current result spread over the numbers they share with it (0 to 7), with the average, as a
// page from the report template shown in the window's browser (print and save).
#include "TfrmFileBase.h"
#include "unt_HitStat.h"

#include <QStringList>
#include <vector>

class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QTextBrowser;

namespace dv {

class TfrmHitStat : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmHitStat(QWidget* parent = nullptr);

    // The window for the compounds (one a line), counted once, shown modally.
    static void ShowHitStat(const QString& compounds);

    // The trimmed lines that read as bets become the compounds.
    void SetCompounds(const QString& text);
    const QStringList& Compounds() const { return FChipList; }

    // "刷新": compound records of the result are split into single bets first (and the result
    // list reloaded), then the report of every compound.
    void btnQueryClick();
    // A double click on a compound: its report alone.
    void lstChipDblClick(int row);
    // The report of compounds first..last (indexes); false when cancelled, failed or without
    // a result (the browser then keeps its page).
    bool BuildReport(int first, int last);

    bool PrintTo(QPrinter& printer);
    void btnPrintClick();
    void btnSaveClick();

    // The page as last written.
    const QString& PagePath() const { return FPagePath; }
    static QString CaptionText() { return QStringLiteral("匹配分布统计"); }
    static QString ProgressText() { return QStringLiteral("正在生成统计图表，请稍等 ..."); }
    // Above this many compounds (last - first) the progress dialog shows.
    static constexpr int kProgressAbove = 5;

    QListWidget* lstChip = nullptr;
    QTextBrowser* webStat = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* stbPanel0 = nullptr;
    QLabel* stbPanel1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateStatus();
    QStringList FChipList;
    std::vector<uint64_t> FChips;
    QString FPagePath;
};

} // namespace dv
