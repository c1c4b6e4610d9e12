// The two catalogue dialog bases driven through small dialogs of the tests' own.
#include "TCheckGroup.h"
#include "TCommValFilter.h"
#include "TfrmFzValFltBase.h"
#include "TfrmSupFltBase2.h"
#include "dialog_support.h"
#include "unt_FltDialogHooks.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// An item-value dialog whose head is the item chooser alone.
class TValTestDlg : public TfrmFzValFltBase {
public:
    TValTestDlg() {
        FltName = QStringLiteral("分组号码过滤");
        cbxFZType->addItems({QStringLiteral("奇号个数"), QStringLiteral("大号个数")});
        SetValueRange(0, 12, 7);
    }
    QString GetLineHead(bool ask) override {
        if (cbxFZType->currentIndex() < 0) {
            if (ask) TShareFunc::ShowWarningBox(QStringLiteral("请选择过滤项目！"), this);
            return {};
        }
        return cbxFZType->currentText() + QStringLiteral("|YYYYYnn");
    }
    void SetLineHead(const QString& head) override { Select(cbxFZType, head.section(u'|', 0, 0)); }
    std::unique_ptr<TFilter> CreateFilter() override { return std::make_unique<TCommValFilter>(); }
};

// A list-view dialog: lines "flag|name|value", the flag shown as column 0's check box.
class TListTestDlg : public TfrmSupFltBase2 {
public:
    TListTestDlg() {
        SetColumns({QStringLiteral("选择"), QStringLiteral("名称"), QStringLiteral("数值")});
        edtName = new QComboBox;
        edtName->setEditable(true);
        SetEditor(edtName);
    }
    QString ControlsToLine() override {
        const QString name = edtName->currentText().trimmed();
        return name.isEmpty() ? QString() : QStringLiteral("Y|") + name + QStringLiteral("|1");
    }
    void LineToControls(const QString& line) override {
        shown << line;
        edtName->setCurrentText(line.section(u'|', 1, 1));
    }
    QVariant LineData(int row, int column, int role) const override {
        const QString line = FLines[row];
        if (column == 0 && role == Qt::CheckStateRole) return line.startsWith(u'Y') ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole && column > 0) return line.section(u'|', column, column);
        return {};
    }
    bool SetLineCheck(int row, bool checked) override {
        FLines[row] = (checked ? u'Y' : u'n') + FLines[row].mid(1);
        return true;
    }
    QComboBox* edtName = nullptr;
    QStringList shown;
};

QString cell(TfrmSupFltBase2& d, int row, int column) {
    return d.lvwFilter->model()->index(row, column).data().toString();
}

} // namespace

TEST(ItemValueBase, ValueItemsTickFromWholeTokensAndBackIntoTheLine) {
    ScriptedModal modal;
    TValTestDlg d;
    EXPECT_TRUE(d.CheckDuplicates);
    struct Case {
        QString line;
        QString item;   // the item chosen after loading
        QString ticked; // the value items ticked after loading
    };
    const QList<Case> cases = {
        {"大号个数|YYYYYnn:1,12", "大号个数", "1,12"},   // 12 and 1, not 2
        {"奇号个数|YYYYYnn:3,13", "奇号个数", "3"},      // ",3," is no part of ",13,"
        {"大号个数|YYYYYnn:", "大号个数", ""},          // ends after ":": every item unticked
        {"奇号个数|YYYYYnn: 2,4", "奇号个数", "4"},      // a token with a blank is no item
        {"奇号个数|YYYYYnn:0~3", "奇号个数", ""},        // no range form in these lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        Tick(d.chkgrpVal, "5,6"); // what a previous line left
        d.LineToControls(c.line);
        EXPECT_EQ(d.cbxFZType->currentText(), c.item);
        EXPECT_EQ(Ticked(d.chkgrpVal), c.ticked);
    }
    // ":" missing or first: nothing changes
    Select(d.cbxFZType, "奇号个数");
    Tick(d.chkgrpVal, "2");
    for (const QString& line : {QStringLiteral("大号个数|YYYYYnn"), QStringLiteral(":3")}) {
        d.LineToControls(line);
        EXPECT_EQ(d.cbxFZType->currentText(), "奇号个数");
        EXPECT_EQ(Ticked(d.chkgrpVal), "2");
    }

    // back into a line: enabled ticked items only, in item order
    Tick(d.chkgrpVal, "7,1,3");
    d.chkgrpVal->SetItemEnabled(3, false);
    EXPECT_EQ(d.ControlsToLine(), "奇号个数|YYYYYnn:1,7");
    EXPECT_TRUE(modal.texts().isEmpty());
    // only disabled items ticked: no line, and the warning
    Tick(d.chkgrpVal, "3");
    EXPECT_EQ(d.ControlsToLine(), "");
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("对不起，请至少选择一个以上保留值！")});
    // no head: no line, the type's own warning, and the values are not asked
    d.cbxFZType->setCurrentIndex(-1);
    Tick(d.chkgrpVal, "1");
    EXPECT_EQ(d.ControlsToLine(), "");
    EXPECT_EQ(modal.texts().last(), QStringLiteral("请选择过滤项目！"));
    EXPECT_EQ(modal.texts().size(), 2);
}

TEST(ItemValueBase, AddingAsksAboutDuplicatesAndTheButtonsTickEveryItem) {
    ScriptedModal modal;
    TValTestDlg d;
    Select(d.cbxFZType, "奇号个数");
    Tick(d.chkgrpVal, "2,3");
    d.btnAdd->click();
    modal.answer(kNo);
    d.btnAdd->click(); // asked, No: not added
    EXPECT_EQ(d.FLines, QStringList{"奇号个数|YYYYYnn:2,3"});
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("当前过滤条件已经存在，确实需要再次添加吗？")});
    modal.answer(kYes);
    d.btnAdd->click();
    EXPECT_EQ(d.FLines.size(), 2);

    // "全选" ticks and "反选" inverts every item, the disabled ones too
    d.chkgrpVal->SetItemEnabled(0, false);
    d.btnAllVal->click();
    EXPECT_EQ(Ticked(d.chkgrpVal), "0,1,2,3,4,5,6,7,8,9,10,11,12");
    Tick(d.chkgrpVal, "0,5");
    d.btnRevVal->click();
    EXPECT_EQ(Ticked(d.chkgrpVal), "1,2,3,4,6,7,8,9,10,11,12");

    // a selected row goes back into the controls
    Select(d.cbxFZType, "大号个数");
    Tick(d.chkgrpVal, "4");
    d.btnAdd->click();
    ClickRow(&d, 0);
    EXPECT_EQ(d.cbxFZType->currentText(), "奇号个数");
    EXPECT_EQ(Ticked(d.chkgrpVal), "2,3");
    EXPECT_FALSE(d.btnResultStat->isVisibleTo(&d)); // until a type gives it a handler
}

TEST(ItemValueBase, AssistantRangeTicksItemsInsideItEnabledOrNot) {
    ScriptedModal modal;
    TValTestDlg d;
    d.SetValueRange(0, 7);
    QString askedCaption, askedAide;
    QString answer = "3~5";
    TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& aide, int) {
        askedCaption = caption;
        askedAide = aide;
        return answer;
    });
    d.setWindowTitle("分组号码过滤");
    d.chkgrpVal->SetItemEnabled(4, false);
    Tick(d.chkgrpVal, "0,7");
    d.btnHisFlt->click();
    EXPECT_EQ(askedCaption, "分组号码过滤");
    EXPECT_EQ(askedAide, "奇号个数|YYYYYnn");
    EXPECT_EQ(Ticked(d.chkgrpVal), "3,4,5");
    // cancelled or malformed: nothing changes
    for (const QString& a : {QString(), QStringLiteral("~4"), QStringLiteral("x~4")}) {
        answer = a;
        d.btnHisFlt->click();
        EXPECT_EQ(Ticked(d.chkgrpVal), "3,4,5") << a.toStdString();
    }
    // no head: the assistant is not opened
    askedAide.clear();
    d.cbxFZType->setCurrentIndex(-1);
    d.btnHisFlt->click();
    EXPECT_TRUE(askedAide.isEmpty());
    TFltDialogHooks::SetFltAssistant({});
}

TEST(ListViewBase, LinesShowInColumnsAndTheListButtonsKeepTheSelection) {
    ScriptedModal modal;
    TListTestDlg d;
    d.LoadFilterText("E|0-1\r\nY|体坛|1\r\nn|足彩|2", true);
    EXPECT_EQ(d.lvwFilter->model()->rowCount(), 2);
    EXPECT_EQ(d.lvwFilter->model()->columnCount(), 3);
    EXPECT_EQ(cell(d, 1, 1), "足彩");
    EXPECT_EQ(cell(d, 1, 2), "2");
    EXPECT_EQ(d.lblFltCountInfo->text(), QStringLiteral("当前序号/条件个数：0/2"));
    EXPECT_FALSE(d.btnHisFlt->isVisibleTo(&d));

    // appended, no duplicate question
    d.edtName->setCurrentText("体坛");
    d.btnAdd->click();
    d.btnAdd->click();
    EXPECT_EQ(d.FLines, (QStringList{"Y|体坛|1", "n|足彩|2", "Y|体坛|1", "Y|体坛|1"}));
    EXPECT_TRUE(modal.texts().isEmpty());
    EXPECT_EQ(d.SelectedRow(), 3);
    EXPECT_TRUE(d.btnReplace->isEnabled());
    EXPECT_EQ(d.lblFltCountInfo->text(), QStringLiteral("当前序号/条件个数：4/4"));

    // a click shows the line in the controls; "替换" writes over it
    ClickRow(&d, 1);
    EXPECT_EQ(d.shown.last(), "n|足彩|2");
    d.edtName->setCurrentText("南方");
    d.btnReplace->click();
    EXPECT_EQ(d.FLines[1], "Y|南方|1");
    EXPECT_EQ(cell(d, 1, 1), "南方"); // redrawn
    EXPECT_EQ(d.SelectedRow(), 1);

    // deleting the selected last row selects the new last row
    ClickRow(&d, 3);
    d.btnDelete->click();
    EXPECT_EQ(d.FLines.size(), 3);
    EXPECT_EQ(d.SelectedRow(), 2);
    EXPECT_EQ(d.lblFltCountInfo->text(), QStringLiteral("当前序号/条件个数：3/3"));
    // several rows at once
    d.lvwFilter->selectionModel()->select(d.lvwFilter->model()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(d.SelectedRows(), (QList<int>{0, 2}));
    d.btnDelete->click();
    EXPECT_EQ(d.FLines, QStringList{"Y|南方|1"});

    // "全删": empty, nothing selected, "替换" off; then "替换" with no row appends
    d.btnDeleteAll->click();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_FALSE(d.btnReplace->isEnabled());
    EXPECT_EQ(d.lblFltCountInfo->text(), QStringLiteral("当前序号/条件个数：0/0"));
    d.edtName->setCurrentText("羊城");
    d.btnReplaceClick();
    EXPECT_EQ(d.FLines, QStringList{"Y|羊城|1"});
    EXPECT_EQ(d.SelectedRow(), 0);
    // an empty line from the controls changes nothing
    d.edtName->setCurrentText("");
    d.btnAdd->click();
    d.btnReplaceClick();
    EXPECT_EQ(d.FLines, QStringList{"Y|羊城|1"});
    EXPECT_EQ(d.SaveFilterText(), "E|0-1\r\nY|羊城|1");
}

TEST(ListViewBase, ColumnZeroCheckBoxWritesTheLineAndAppendKeepsTheOldLines) {
    TListTestDlg d;
    d.SetConditionText("Y|a|1;n|b|2", true); // the one-line form of single-filter files
    EXPECT_EQ(d.FLines, (QStringList{"Y|a|1", "n|b|2"}));
    QAbstractItemModel* m = d.lvwFilter->model();
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(d.FLines[1], "Y|b|2");
    EXPECT_TRUE(m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(d.FLines[0], "n|a|1");
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    ClickRow(&d, 1);
    d.SetConditionText("Y|c|3", false);
    EXPECT_EQ(d.FLines, (QStringList{"n|a|1", "Y|b|2", "Y|c|3"}));
    EXPECT_EQ(d.SelectedRow(), -1); // refreshed with no selection
    EXPECT_EQ(d.lvwFilter->model()->rowCount(), 3);
    d.SetConditionText("Y|d|4", true);
    EXPECT_EQ(d.FLines, QStringList{"Y|d|4"});
    EXPECT_EQ(d.lvwFilter->model()->rowCount(), 1);
}

TEST(ListViewBase, OkAsksTheTypesValidation) {
    struct TRefusing : TListTestDlg {
        int asked = 0;
        bool ValidateSettings() override { return ++asked > 1; }
    } d;
    d.btnOK->click();
    EXPECT_TRUE(d.Cancelled);
    d.btnOK->click();
    EXPECT_FALSE(d.Cancelled);
    EXPECT_EQ(d.asked, 2);
}

TEST(CheckGroup, TokensValuesAndNames) {
    TCheckGroup g;
    g.setObjectName("ckgMod");
    g.SetItems({"0", " 1 ", "2", "10"}, 2);
    EXPECT_EQ(g.Item(1)->objectName(), "ckgMod_1");
    EXPECT_EQ(g.ItemText(1), "1");
    g.CheckTokens("10,1");
    EXPECT_EQ(Ticked(&g), "1,10");
    g.CheckValues([](int v) { return v >= 2; });
    EXPECT_EQ(Ticked(&g), "2,10");
    g.SetItemEnabled(3, false);
    EXPECT_EQ(g.CheckedTexts(true), QStringList{"2"});
    EXPECT_EQ(g.IndexOf("10"), 3);
    EXPECT_EQ(g.IndexOf("11"), -1);
}
