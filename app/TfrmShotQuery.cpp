/*
 * Matches the bets of the current result against a draw and lists the winners in a grid that can
 * be sorted and saved. Picking an issue fills Draw and the number box, which is kept in step with
 * the number frame under the syncing_ flag. A query first splits compound bets, then lets
 * TShotQueryFunc::Run do the matching, after which Reopen reads the winners back from the
 * database. The export runs its own select with the same OrderBy, so a saved list has the order
 * seen on screen. Rules has to be loaded before a query can run.
 */
#include "TfrmShotQuery.h"
#include "unt_HelpContext.h"

#include "TdmLottery.h"
#include "TfraLotDsChip.h"
#include "TfrmMainBase.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <xlsxwriter.h>

namespace dv {
namespace {
const char* const kSection = "frmShotQuery";
// Without the data module this gives an invalid connection, whose isOpen() is false; Reopen relies
// on that to leave quietly.
QSqlDatabase Db() { return ::dmLottery ? ::dmLottery->conShare() : QSqlDatabase(); }
// Indexed by grid column, so the order has to match the columns of GridQuery and the titles set in
// Reopen.
const char* const kColumns[4] = {"ChipID", "ChipStr", "WinName", "WinBonus"};
} // namespace

TfrmShotQuery::TfrmShotQuery(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName("frmShotQuery");
    setWindowTitle(QStringLiteral("中奖查询"));
    setProperty("HelpContext", help::ShotQuery);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询范围："), this));
    cbxRange = new QComboBox(this);
    cbxRange->setObjectName("cbxRange");
    top->addWidget(cbxRange);
    top->addStretch();
    auto* btnQuery = new QPushButton(QStringLiteral("中奖查询"), this);
    btnQuery->setObjectName("btnQuery");
    btnQuery->setDefault(true);
    auto* btnSave = new QToolButton(this);
    btnSave->setObjectName("btnSave");
    btnSave->setText(QStringLiteral("保存结果"));
    btnSave->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnSave);
    menu->addAction(QStringLiteral("保存查询列表"), this, [this] { SaveQueryList(); });
    menu->addAction(QStringLiteral("保存查询结果"), this, [this] { SaveQueryResult(); });
    btnSave->setMenu(menu);
    auto* btnClose = new QPushButton(QStringLiteral("关 闭"), this);
    auto* btnHelp = new QPushButton(QStringLiteral("帮 助"), this);
    btnHelp->setObjectName("btnHelp");
    top->addWidget(btnQuery);
    top->addWidget(btnSave);
    top->addWidget(btnClose);
    top->addWidget(btnHelp);
    v->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QGroupBox(QStringLiteral("开奖号码"), this);
    left->setObjectName("pnlDraw");
    auto* lv = new QVBoxLayout(left);
    fraChip = new TfraLotDsChip(left);
    fraChip->setObjectName("fraChip");
    lv->addWidget(fraChip);
    edtChip = new QLineEdit(left);
    edtChip->setObjectName("edtChip");
    lv->addWidget(edtChip);
    lv->addWidget(new QLabel(QStringLiteral("历史开奖结果："), left));
    lstIssue = new QListWidget(left);
    lstIssue->setObjectName("lstIssue");
    lv->addWidget(lstIssue, 1);
    auto* bh = new QHBoxLayout;
    bh->addWidget(new QLabel(QStringLiteral("一等奖：\r\n二等奖：").replace("\r\n", "\n"), left));
    lblBonus = new QLabel(left);
    lblBonus->setObjectName("lblBonus");
    bh->addWidget(lblBonus, 1);
    lv->addLayout(bh);
    left->setFixedWidth(230);
    body->addWidget(left);

    auto* right = new QVBoxLayout;
    grdResult = new QTableView(this);
    grdResult->setObjectName("grdResult");
    model = new QSqlQueryModel(this);
    grdResult->setModel(model);
    grdResult->verticalHeader()->hide();
    grdResult->verticalHeader()->setDefaultSectionSize(20);
    grdResult->horizontalHeader()->setStretchLastSection(true);
    right->addWidget(grdResult, 1);
    lblFooter = new QLabel(this);
    lblFooter->setObjectName("lblFooter");
    right->addWidget(lblFooter);
    body->addLayout(right, 1);
    v->addLayout(body, 1);
    stbInfo = new QStatusBar(this);
    v->addWidget(stbInfo);

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::ShotQuery); });
    connect(lstIssue, &QListWidget::currentRowChanged, this, [this] { IssueChanged(); });
    // textEdited fires for typing only, not for setText, so the texts set by IssueChanged and by
    // the frame do not come back through here. syncing_ keeps the frame from writing its own text
    // into the box while the user types, which would also move the cursor to the end.
    connect(edtChip, &QLineEdit::textEdited, this, [this] {
        TLotControl::CleanChipEdit(edtChip);
        syncing_ = true;
        fraChip->SetChipText(edtChip->text());
        syncing_ = false;
    });
    fraChip->InitFrame(CurIssue);
    fraChip->SetOnChange([this] {
        if (!syncing_) edtChip->setText(fraChip->GetChipText());
    });
    // Clicks on one header cycle through three states: the first sorts descending, the second
    // ascending, the third returns to bet number order. Another column restarts the cycle, because
    // the state is set to 0 before the step and so becomes 1.
    connect(grdResult->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (col != sortColumn_) {
            sortColumn_ = col;
            sortState_ = 0;
        }
        sortState_ = (sortState_ + 1) % 3;
        Reopen();
    });

    // The prize rules.
    TWinModList::InstallShipped();
    if (TWinModList::Load(TWinModList::TemplatePath(), Rules) == TWinModList::Missing)
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，兑奖模板文件丢失，请重新安装系统！"), this);
    // Entry 0 stands for all prizes, so rule i of Rules sits at entry i + 1. SelectRules is given
    // this index as it is, which ties the order of the list to the order of Rules.
    cbxRange->addItem(QStringLiteral("所有奖项"));
    for (const TWinMod& r : Rules) cbxRange->addItem(r.Name);
    cbxRange->setCurrentIndex(0);
    Reopen();
    resize(760, 520);
}

TfrmShotQuery::~TfrmShotQuery() = default;

// The issue list and the saved range are loaded on the first show only; later shows keep what the
// user has selected. Setting the current row triggers IssueChanged, which fills the draw numbers
// and the bonus label.
void TfrmShotQuery::showEvent(QShowEvent* e) {
    if (!shown_) {
        shown_ = true;
        lstIssue->clear();
        lstIssue->addItems(TLotIssueOne::GetIssueList(true).split("\r\n", Qt::SkipEmptyParts));
        const QList<QListWidgetItem*> cur = lstIssue->findItems(CurIssue, Qt::MatchExactly);
        // An issue that is not in the list falls back to the first row; with an empty list the
        // selection stays empty and IssueChanged returns early.
        lstIssue->setCurrentRow(cur.isEmpty() ? 0 : lstIssue->row(cur.first()));
        const int idx = ::IniFile ? ::IniFile->ReadInteger(kSection, "CurRW", 0) : 0;
        // The saved index may come from a longer rule list, so one outside the present entries
        // falls back to all prizes.
        cbxRange->setCurrentIndex(idx >= 0 && idx < cbxRange->count() ? idx : 0);
    }
    TfrmFileBase::showEvent(e);
}

// Stores the range under the key that showEvent reads, whichever way the dialog is ended.
void TfrmShotQuery::done(int r) {
    if (::IniFile) ::IniFile->WriteInteger(kSection, "CurRW", cbxRange->currentIndex());
    TfrmFileBase::done(r);
}

// Works only once the list has been filled by the first show; an unknown issue leaves the
// selection alone.
void TfrmShotQuery::SelectIssue(const QString& issue) {
    const QList<QListWidgetItem*> found = lstIssue->findItems(issue, Qt::MatchExactly);
    if (!found.isEmpty()) lstIssue->setCurrentItem(found.first());
}

void TfrmShotQuery::IssueChanged() {
    QListWidgetItem* it = lstIssue->currentItem();
    if (!it) return;
    // Start from a blank record, so that no value of the previously selected issue can remain in
    // it.
    Draw = TLotIssueInfo{};
    TLotIssueOne::GetIssueInfo(it->text(), Draw, true);
    // Only a positive amount is shown as a number; zero and negative values get the wording that
    // BonusText has for 0.
    auto amount = [](int32_t b) { return b > 0 ? QString::number(b) + QStringLiteral(" 元") : TShotQueryFunc::BonusText(0); };
    lblBonus->setText(amount(Draw.Bonus1) + "\n" + amount(Draw.Bonus2));
    const QString text = Draw.Result + " + " + Draw.Result2;
    edtChip->setText(text);
    // The box already holds the full text, so the frame must not write its own version back over
    // it.
    syncing_ = true;
    fraChip->SetChipText(text);
    syncing_ = false;
}

// The column check guards the index into kColumns. Equal values are ordered by ChipID, which keeps
// the sequence stable: column 3 in state 1 gives " ORDER BY WinBonus DESC, ChipID".
QString TfrmShotQuery::OrderBy() const {
    if (sortState_ == 0 || sortColumn_ < 0 || sortColumn_ > 3) return QStringLiteral(" ORDER BY ChipID");
    return QStringLiteral(" ORDER BY ") + QString::fromLatin1(kColumns[sortColumn_])
           + (sortState_ == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) + QStringLiteral(", ChipID");
}

// Runs the grid query again and rebuilds titles, widths and footer. With a closed database
// everything stays as it was.
void TfrmShotQuery::Reopen() {
    QSqlDatabase db = Db();
    if (!db.isOpen()) return;
    model->setQuery(TShotQueryFunc::GridQuery() + OrderBy(), db);
    const char* const titles[4] = {"注号", "投注结果", "中奖等级", "奖金"};
    // Titles can be set only for columns that exist, so this follows setQuery; it is repeated on
    // each call because model->clear() in btnQueryClick drops them.
    for (int i = 0; i < 4; ++i) model->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titles[i]));
    // The bet column is measured from a sample line in the grid's font plus 16 pixels, so it
    // follows the font size. The last column has no width here because it stretches.
    const int widths[3] = {70, grdResult->fontMetrics().horizontalAdvance(QStringLiteral("00 00 00 00 00 + 00 00")) + 16, 90};
    for (int i = 0; i < 3; ++i) grdResult->setColumnWidth(i, widths[i]);
    QSqlQuery q(db);
    // The third value counts the rows whose prize is null, zero or negative. Prizes of 5, 10 and 0
    // give 3 rows, a total of 15 and 1 unknown amount. The outer COALESCE turns the null sum of an
    // empty table into 0.
    q.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(NULLIF(WinBonus, 0)), 0), "
                          "COALESCE(SUM(COALESCE(WinBonus, 0) <= 0), 0) FROM tmp_ShotQueryResult"));
    const bool has = q.next();
    const int64_t unknown = has ? q.value(2).toLongLong() : 0;
    lblFooter->setText(QStringLiteral("合计  %1    总奖金：%2")
                           .arg(has ? q.value(0).toLongLong() : 0)
                           .arg(has ? q.value(1).toLongLong() : 0)
                       + (unknown > 0 ? QStringLiteral(" 元（不含 %1 注浮动奖金，金额未知）").arg(unknown) : QString()));
}

// Checks come first, then the split, the matching and the display. Once the wait cursor is set,
// each way out has to restore it, and before a message box opens.
void TfrmShotQuery::btnQueryClick() {
    if (TJobScope::Running()) return;
    TJobScope job; // the split and the walk show progress: nothing else starts meanwhile
    TChipStream* s = TResultTools::Result();
    if (!s || s->RecordCount <= 0) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，请先进行投注操作！"), this);
        return;
    }
    uint64_t draw = 0;
    // An empty string means the numbers are valid and draw has been filled; otherwise the string
    // is the message to show. The numbers come from the box, so typed ones count as well as those
    // of an issue.
    const QString bad = TShotQueryFunc::CheckDraw(edtChip->text(), &draw);
    if (!bad.isEmpty()) {
        TShareFunc::ShowWarningBox(bad, this);
        edtChip->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TShotQueryFunc::SelectRules(Rules, cbxRange->currentIndex());
    TfrmProgress& progress = *TfrmProgress::Instance();
    if (s->CompoundCount > 0) {
        // Only single bets are queried: a cancelled or failed split ends the query here.
        bool split = false;
        QString failure;
        try {
            split = TResultTools::SplitResult(progress);
        } catch (const EChipStreamError& e) {
            failure = e.Message();
        } catch (const EFileError& e) {
            failure = e.Message();
        }
        progress.close();
        // split stays false both when the user cancels and when an exception was caught, but
        // failure has text only in the second case, so a cancelled split ends without a message.
        if (!split) {
            QApplication::restoreOverrideCursor();
            if (!failure.isEmpty()) TShareFunc::ShowWarningBox(QStringLiteral("对不起，复式分解失败！\r\n") + failure, this);
            return;
        }
        TResultTools::ShowResultPage(qobject_cast<TfrmMainBase*>(parentWidget()), 1, true);
    }
    // Gives the rules the bonuses of the selected issue; it has to precede Run, which works with
    // these rules.
    TShotQueryFunc::TakeDrawBonus(Rules, Draw);
    QString error;
    // Releases the model's select before Run works on the same connection; Reopen attaches the
    // grid again.
    model->clear();
    TShotQueryFunc::Run(*s, draw, Rules, Db(), progress, &error);
    progress.close();
    // An error is only recorded here; the summary is still built from what the table holds and
    // shown.
    if (!error.isEmpty() && ::dmLottery) ::dmLottery->SetLastError(error);
    LastMessage = TShotQueryFunc::SummaryMessage(TShotQueryFunc::Summary(Db()));
    Reopen();
    QApplication::restoreOverrideCursor();
    TShareFunc::ShowInfoBox(LastMessage, this);
}

// Reads the rows with a query of its own, since the model may have fetched just the first part of
// a long result. Returns false when the workbook cannot be created or the file cannot be written.
bool TfrmShotQuery::ExportGrid(const QString& file, int format) {
    QSqlQuery q(Db());
    q.exec(TShotQueryFunc::GridQuery() + OrderBy());
    const QStringList head{QStringLiteral("注号"), QStringLiteral("投注结果"), QStringLiteral("中奖等级"),
                           QStringLiteral("奖金")};
    std::vector<QStringList> rows;
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                     q.value(3).toString()});
    if (format == 5) {
        lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
        if (!wb) return false;
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), head[c].toUtf8().constData(), nullptr);
        // A worksheet holds 1048576 rows and the heading takes one, so at most 1048575 bets are
        // written.
        for (size_t r = 0; r < rows.size() && r < 1048575; ++r)
            for (int c = 0; c < 4; ++c) {
                bool number = false;
                const double v = rows[r][c].toDouble(&number);
                // Bet number and prize become real numbers, so a spreadsheet can add them up; a
                // prize that is words, or empty, stays text.
                if ((c == 0 || c == 3) && number) worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v, nullptr);
                else worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
            }
        return workbook_close(wb) == LXW_NO_ERROR;
    }
    QString out;
    auto esc = [](const QString& t) { return t.toHtmlEscaped(); };
    auto rtf = [](const QString& t) {
        QString r;
        for (QChar ch : t) {
            if (ch == '\\' || ch == '{' || ch == '}') r += '\\' + QString(ch);
            else if (ch.unicode() < 128) r += ch;
            else r += QStringLiteral("\\u%1?").arg(int(int16_t(ch.unicode())));
        }
        return r;
    };
    // The declared charset has to agree with WriteGbk, which writes the text at the end.
    if (format == 3) out += "<html><head><meta charset=\"GBK\"></head><body><table border=\"1\">\r\n";
    if (format == 4) out += "{\\rtf1\\ansi\\deff0\r\n";
    auto line = [&](const QStringList& cells) {
        switch (format) {
        case 2: {
            QStringList c;
            // Quotes inside a cell are doubled and the cell is quoted, so commas do not split it:
            // a"b becomes "a""b".
            for (const QString& x : cells) c << '"' + QString(x).replace('"', "\"\"") + '"';
            out += c.join(',') + "\r\n";
            break;
        }
        case 3: {
            out += "<tr>";
            for (const QString& x : cells) out += "<td>" + esc(x) + "</td>";
            out += "</tr>\r\n";
            break;
        }
        case 4: {
            QStringList c;
            for (const QString& x : cells) c << rtf(x);
            out += c.join("\\tab ") + "\\par\r\n";
            break;
        }
        default:
            out += cells.join('\t') + "\r\n";
        }
    };
    line(head);
    for (const QStringList& r : rows) line(r);
    if (format == 3) out += "</table></body></html>\r\n";
    if (format == 4) out += "}\r\n";
    return TTextFile::WriteGbk(file, out);
}

void TfrmShotQuery::SaveQueryList() {
    if (model->rowCount() == 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，查询结果集为空，无法保存！"), this);
        return;
    }
    int filter = 1;
    QString file;
    if (!SaveFileDialogEx(QStringLiteral("文本文件(*.txt)|*.txt|逗号分隔值文件(*.csv)|*.csv|网页文件(*.htm)|*.htm|"
                                         "RTF文件(*.rtf)|*.rtf|Excel表格(*.xls)|*.xlsx"),
                          filter, LotteryInfo.LotName + QStringLiteral("第") + CurIssue + QStringLiteral("期中奖查询列表"),
                          file))
        return;
    // The dialog's filter number counts from 1 and is also the format passed to ExportGrid, so
    // filters, extensions and formats share one order. Entry 0 only fills the gap.
    static const char* const kExt[6] = {"txt", "txt", "csv", "htm", "rtf", "xlsx"};
    if (filter < 1 || filter > 5) filter = 1;
    const QString ext = QString::fromLatin1(kExt[filter]);
    if (file.right(ext.size()).compare(ext, Qt::CaseInsensitive) != 0) file += "." + ext;
    if (ExportGrid(file, filter))
        TShareFunc::ShowInfoBox(QStringLiteral("恭喜，中奖查询结果列表文件保存成功！\r\n") + file, this);
    else
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，文件保存失败！\r\n") + file, this);
}

// Saves the summary text that btnQueryClick left in LastMessage, not the rows of the grid.
void TfrmShotQuery::SaveQueryResult() {
    if (model->rowCount() == 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，查询结果集为空，无法保存！"), this);
        return;
    }
    QString file;
    if (!SaveFileDialog(QStringLiteral("文本文件(*.txt)|*.txt"), ChipDir,
                        LotteryInfo.LotName + QStringLiteral("第") + CurIssue + QStringLiteral("中奖查询结果"), "txt", file))
        return;
    TShareFunc::SaveFileText(file, LastMessage);
}

} // namespace dv
