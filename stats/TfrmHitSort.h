#pragma once
// The hit sort windows of a compound list against the current result: "媒体—投注命中分布统计"
// (per compound, how many result bets share 0 to 7 numbers with it) and, derived from it,
// "投注—媒体命中分布统计" (per result bet, how many compounds do). Sortable by any column; the
// bets of the first rows can be exported.
#include "TfrmFileBase.h"
#include "unt_HitSort.h"

#include <QAbstractScrollArea>
#include <functional>
#include <memory>

class QComboBox;
class QHeaderView;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QStatusBar;

namespace dv {

// A list that paints only the rows in sight, so a result of millions of bets costs no widget,
// item or section per row. A click on a column title sorts by it (again: the other way round).
class THitListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit THitListView(QWidget* parent = nullptr);

    void SetRows(THitSortRows* rows);
    void SetCaptions(const QStringList& captions);
    // The rows changed (counted again or sorted).
    void Reload();
    void ColumnClick(int column);
    QHeaderView* Header() const { return header_; }
    int RowHeight() const;
    int64_t CurrentRow() const { return current_; }
    int64_t TopRow() const;

Q_SIGNALS:
    void Sorted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateScrollBars();
    void MakeCurrent(int64_t row);
    THitSortRows* rows_ = nullptr;
    QHeaderView* header_ = nullptr;
    QStandardItemModel* headerModel_ = nullptr;
    int64_t current_ = -1;
};

class TfrmHitSort : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmHitSort(QWidget* parent = nullptr);
    ~TfrmHitSort() override;

    // Opens the window on the compound list (one bet text a line) against the current result,
    // counts once and shows it modally. An empty result is refused with the result's own
    // warning, a list without a single bet with a warning of its own.
    static void ShowHitSort(const QString& compounds);

    // The current result and what reloads the main window's result list after its compounds
    // were split (set by the main window).
    static void SetResultStream(std::function<TChipStream*()> provider);
    static TChipStream* ResultStream();
    static void SetResultReload(std::function<void()> reload);

    // Parses the list and shows the counts in the status bar; False when it holds no bet.
    bool SetCompounds(const QString& text);
    const TCompoundList& Compounds() const { return compounds_; }
    // "统计": splits the result's compounds first, then counts with progress and cancel. A
    // cancelled count leaves the list as it was.
    virtual void btnStatClick();
    // "导出": the bets of the first rows (as many as the count box says) in the order shown.
    void btnExportClick();

    THitSortRows& Rows() { return rows_; }
    static QString EmptyListText() { return QStringLiteral("对不起，没有可以统计的媒体投注复式！"); }

    QLabel* lblHeader = nullptr;
    QPushButton* btnStat = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    THitListView* lvwHit = nullptr;
    QLabel* lblExport = nullptr;
    QLabel* lblExportTail = nullptr;
    QComboBox* cbxCount = nullptr;
    QPushButton* btnExport = nullptr;
    QStatusBar* stbInfo = nullptr;
    QLabel* lblPane1 = nullptr;
    QLabel* lblPane2 = nullptr;

protected:
    // Splits the result's compound records, as both counts need single bets; False when the
    // user cancelled the split or it failed (the result then stays as it was).
    bool SplitResult();
    // Opens the window class on the list (the steps both class operations share).
    template <class Form>
    static void Show(const QString& compounds);
    TCompoundList compounds_;
    THitSortRows rows_;
    std::unique_ptr<TStreamChipSource> source_;
};

class TfrmHitResult : public TfrmHitSort {
    Q_OBJECT
public:
    explicit TfrmHitResult(QWidget* parent = nullptr);
    static void ShowHitResult(const QString& compounds);
    // Counts per result bet; a cancel keeps the rows counted so far.
    void btnStatClick() override;
};

} // namespace dv
