#pragma once
// Keeping the draw history by hand (FL_Issue) and the media recommendations of an issue
// (FL_MediaCommend); also the draw picker of the filter dialogs and of plug-ins.
#include "TfrmBaseLotteryData.h"
#include "unt_FltDialogHooks.h"

#include <functional>

namespace dv {

class TfrmLotteryData : public TfrmBaseLotteryData {
    Q_OBJECT
public:
    explicit TfrmLotteryData(QWidget* parent = nullptr);

    // Opens the window on the draws page with the OK button; the current row's draw as a bet
    // text on OK, else the empty text.
    static QString SelectDraw(QWidget* parent = nullptr);
    // The draw picker of the filter dialogs and the plug-in service that opens it.
    static void InstallServices();

    // The media bet dialog belongs to the main window's side, which installs it; true on OK.
    using MediaEditor = std::function<bool(TMediaBetEdit& edit, QWidget* parent)>;
    static void SetMediaEditor(MediaEditor editor);
    // Told after the window closes with the draws changed, wherever it was opened from (the
    // main window's entries, the draw picker of a filter dialog or a plug-in), so that the bet
    // side's issue list follows the draws.
    static void SetDataChangedHandler(std::function<void()> handler);
    static void NotifyDataChanged();
    static QString MediaEditorMissingText() { return QStringLiteral("媒体投注编辑窗口暂不可用。"); }

    // Whether anything in the database was changed while the window was open.
    bool DataChanged() const { return m_Changed; }

    void RefreshGrid() override;
    void ImportFile() override;
    void ExportFile(TDrawExportKind kind) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void ClearRecords() override;
    QString GetSelectedDraw() const override;
    void DeleteRecord() override;
    void GridRowChanged(int row) override;
    void MediaIssueClicked() override;
    void MediaAdd() override;
    void MediaEdit() override;
    void MediaDelete() override;
    void MediaClear() override;

    // The texts the window shows.
    static QString SaleNotIntegerText() { return QStringLiteral("对不起，销售金额必须为一整数！"); }
    static QString AddFailedText() {
        return QStringLiteral("对不起，彩票期号信息添加失败！\r\n请检查是否该期数据已经存在，或者数据输入错误。");
    }
    static QString SaveFailedText() { return QStringLiteral("对不起，本期数据保存失败！"); }
    static QString MediaAddFailedText() { return QStringLiteral("添加失败，可能本期已经有同名媒体数据存在！"); }
    static QString MediaClearText() { return QStringLiteral("确实要删除本期所有媒体数据吗？"); }
    static QString MediaBetInvalidText() { return QStringLiteral("对不起，请输入媒体推荐的号码！"); }

private:
    // Reads the input panel into a record; false after telling the user what is wrong.
    bool ReadPanel(TLotIssueInfo& info);
    // The grid again, with the row of the issue (or the same row position) current.
    void ReloadAfterChange(const QString& issue, int rowPosition);
    void FillMediaIssues();
    void FillMediaRows();
    QString MediaIssue() const;

    bool m_Changed = false;
};

} // namespace dv
