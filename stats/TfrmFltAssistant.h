#pragma once
// "过滤助手": which values a filter's quantity took in the past draws. A filter dialog hands
// over its item name and its condition text; the window shows the quantity per draw of an
// issue range as a trend, a histogram or a value table (or a match, pattern or set table for
// four items) and proposes "min~max" (or the table's summary) for the dialog's range. The same
// window without the return button is the smart picks' "投注助手".
#include "TfrmStat.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace dv {

class TDrawGridModel;

class TfrmFltAssistant : public TfrmStat {
    Q_OBJECT
public:
    explicit TfrmFltAssistant(QWidget* parent = nullptr);
    ~TfrmFltAssistant() override;

    // The item: caption N(C) (item 632: N(历史开奖-当前媒体), item 644: N), id of the name,
    // parameter C.
    void SetFilterItem(const QString& name, const QString& condition);
    // The "包含蓝球" box for the items whose values it changes, with "刷新" right beside it.
    void ShowIncBlueBox();
    void BuildStatReport(int itemId) override;

    // Whether the last report was built (false after a refused parameter).
    bool LastReportOk() const { return reportOk_; }
    TDrawGridModel* GridModel() const { return gridModel_; }

    // The names whose values the "包含蓝球" box changes.
    static bool UsesIncBlue(const QString& name);

    QLineEdit* edtFltSet = nullptr;
    QLineEdit* edtFltCon = nullptr;
    QPushButton* btnOneFltOk = nullptr;
    QPushButton* btnOneFltCancel = nullptr;
    QTableView* grdIssue = nullptr;

private:
    void RefreshGrid();
    TDrawGridModel* gridModel_ = nullptr;
    bool reportOk_ = false;
};

// The filter assistant's entries.
class TFltAssistant {
public:
    // The answer when the user left with "返回设置" (the text as he may have edited it), else
    // nothing. A name the statistics do not know is refused with a warning.
    static QString ShowFltAssistant(const QString& fltName, const QString& condition, int helpContext);
    // Service 2001: "媒体命中投注统计" and "投注命中媒体统计" open the hit sort windows on the
    // compound list (answer empty), any other item the filter assistant.
    static QString RunFltAssistant(const QString& item, const QString& condition, int helpContext);
    // Installs the assistant for the filter dialogs, the common conditions and plug-ins.
    static void InstallServices();
    static QString UnknownItemText(const QString& name) {
        return QStringLiteral("对不起，“%1”没有可以统计的历史数据！").arg(name);
    }
};

// The bet assistant of the smart picks: the same window, only to look at.
class TChipAssistant {
public:
    static void ShowChipAssistant(const QString& name, const QString& parameter);
};

} // namespace dv
