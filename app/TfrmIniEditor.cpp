/*
 * Edits a file of named templates, each a list of lines with a name, a hit range and a tolerance
 * range. file_ holds all templates, while the table holds only the one at current_, so its cells
 * have to be stored back before current_ moves or the file is checked. A row change in the list
 * goes through SelectTemplate, which stores the old table and shows the new one. Confirm checks
 * every template, saves when the text differs from the loaded one and, when picking, takes the
 * chosen name.
 */
#include "TfrmIniEditor.h"

#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {

TfrmIniEditor::TfrmIniEditor(TIniEditor& editor, const QString& path, bool selecting, QWidget* parent)
    : QDialog(parent), editor_(editor), path_(path), selecting_(selecting) {
    setObjectName("frmIniEditor");
    setWindowTitle(editor.Title());
    resize(640, 420);
    file_.Load(path);
    // Taken from file_ after loading rather than read from disk, so that Confirm compares two
    // results of the same Text() call.
    loadedText_ = file_.Text();

    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("模板列表："), this));
    lstMod_ = new QListWidget(this);
    lstMod_->setObjectName("lstMod");
    left->addWidget(lstMod_, 1);
    auto* lb = new QHBoxLayout;
    auto button = [this](QBoxLayout* l, const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog makes its push buttons auto-default, and Enter would then press whichever has
        // the focus. With this off, Enter goes to the OK button, made the default below.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    QPushButton* add = button(lb, "btnAddMod", "新建");
    QPushButton* ren = button(lb, "btnRenameMod", "改名");
    QPushButton* del = button(lb, "btnDeleteMod", "删除");
    left->addLayout(lb);
    body->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("模板内容："), this));
    grdItems_ = new QTableWidget(0, 3, this);
    grdItems_->setObjectName("grdItems");
    grdItems_->setHorizontalHeaderLabels({editor.KeyCaption(), QStringLiteral("命中范围"), QStringLiteral("容错范围")});
    grdItems_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdItems_->verticalHeader()->setVisible(false);
    grdItems_->setSelectionBehavior(QAbstractItemView::SelectRows);
    right->addWidget(grdItems_, 1);
    auto* rb = new QHBoxLayout;
    QPushButton* addLine = button(rb, "btnAddItem", "添加");
    QPushButton* delLine = button(rb, "btnDeleteItem", "删除");
    rb->addStretch(1);
    right->addLayout(rb);
    body->addLayout(right, 5);

    auto* bottom = new QHBoxLayout;
    const QString dv = editor.DefaultValue();
    bottom->addWidget(new QLabel(QStringLiteral("范围写作 最小%1最大，例如 命中 %2，容错 %3")
                                     .arg(editor.RangeSeparator(), dv.section("@_@", 0, 0), dv.section("@_@", 1)),
                                 this));
    bottom->addStretch(1);
    QPushButton* ok = button(bottom, "btnOK", selecting ? "选择(&S)" : "确定(&O)");
    ok->setDefault(true);
    QPushButton* cancel = button(bottom, "btnCancel", "取消(&C)");
    root->addLayout(bottom);

    connect(add, &QPushButton::clicked, this, [this] {
        const QString n = askName(QStringLiteral("新建模板"), QString());
        if (!n.isEmpty()) AddTemplate(n);
    });
    connect(ren, &QPushButton::clicked, this, [this] {
        if (current_ < 0) return;
        const QString n = askName(QStringLiteral("模板改名"), file_.sections[current_].name);
        if (!n.isEmpty()) RenameTemplate(n);
    });
    connect(del, &QPushButton::clicked, this, [this] {
        if (current_ < 0) return;
        if (TShareFunc::AskBox(QStringLiteral("确实要删除模板“%1”吗？").arg(file_.sections[current_].name))
            == QMessageBox::Yes)
            DeleteTemplate();
    });
    connect(addLine, &QPushButton::clicked, this, &TfrmIniEditor::AddLine);
    connect(delLine, &QPushButton::clicked, this, &TfrmIniEditor::DeleteLine);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Confirm()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the list is filled, so that setCurrentRow(0) at the end of the constructor
    // already runs SelectTemplate and shows the first template.
    connect(lstMod_, &QListWidget::currentRowChanged, this, &TfrmIniEditor::SelectTemplate);
    connect(lstMod_, &QListWidget::itemDoubleClicked, this, [this] {
        if (selecting_ && Confirm()) accept();
    });

    lstMod_->addItems(file_.Names());
    if (lstMod_->count() > 0) lstMod_->setCurrentRow(0);
}

// Both callers take an empty result as nothing to do, so the empty-name warning appears only when
// AddTemplate or RenameTemplate is called directly.
QString TfrmIniEditor::askName(const QString& caption, const QString& proposed) {
    ModalRequest r;
    r.kind = ModalKind::Input;
    r.caption = caption;
    r.text = QStringLiteral("请输入模板的名称：");
    r.fileName = proposed;
    return TModalSeam::Ask(r).text.trimmed();
}

bool TfrmIniEditor::AddTemplate(const QString& name) {
    const QString n = name.trimmed();
    // Brackets would break the section header of the file.
    if (n.isEmpty() || n.contains('[') || n.contains(']')) {
        TShareFunc::ShowWarningBox(QStringLiteral("模板名称不能为空，也不能包含“[”或“]”！"));
        return false;
    }
    if (file_.IndexOf(n) >= 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("该模板已经存在！"));
        return false;
    }
    storeTable();
    // The section has to exist before its row becomes current: setCurrentRow runs SelectTemplate,
    // and showTable looks the section up by the same index. Sections and list rows must stay in
    // the same order.
    file_.sections.append({n, {}});
    lstMod_->addItem(n);
    lstMod_->setCurrentRow(lstMod_->count() - 1);
    return true;
}

bool TfrmIniEditor::RenameTemplate(const QString& name) {
    if (current_ < 0) return false;
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains('[') || n.contains(']')) {
        TShareFunc::ShowWarningBox(QStringLiteral("模板名称不能为空，也不能包含“[”或“]”！"));
        return false;
    }
    const int other = file_.IndexOf(n);
    // The template's own entry is no duplicate, so confirming the unchanged name succeeds.
    if (other >= 0 && other != current_) {
        TShareFunc::ShowWarningBox(QStringLiteral("该模板已经存在！"));
        return false;
    }
    file_.sections[current_].name = n;
    lstMod_->item(current_)->setText(n);
    return true;
}

void TfrmIniEditor::DeleteTemplate() {
    if (current_ < 0) return;
    const int i = current_;
    current_ = -1; // the table belongs to the removed template
    file_.sections.removeAt(i);
    delete lstMod_->takeItem(i);
    if (lstMod_->count() == 0) {
        grdItems_->setRowCount(0);
    } else {
        // The row may be current already, and then setCurrentRow sends no signal; the direct call
        // below makes current_ and the table match the shortened list. Deleting row 2 of rows 0 to
        // 2 selects row 1, deleting row 0 selects the new row 0.
        lstMod_->setCurrentRow(qMin(i, lstMod_->count() - 1));
        SelectTemplate(lstMod_->currentRow());
    }
}

void TfrmIniEditor::AddLine() {
    if (current_ < 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("请先新建或选择一个模板！"));
        return;
    }
    const int r = grdItems_->rowCount();
    grdItems_->insertRow(r);
    const QString v = editor_.DefaultValue();
    // The name starts empty and becomes the current cell, ready for typing; Confirm refuses the
    // line while it stays empty.
    grdItems_->setItem(r, 0, new QTableWidgetItem());
    grdItems_->setItem(r, 1, new QTableWidgetItem(v.section("@_@", 0, 0)));
    grdItems_->setItem(r, 2, new QTableWidgetItem(v.section("@_@", 1)));
    grdItems_->setCurrentCell(r, 0);
}

void TfrmIniEditor::DeleteLine() {
    const int r = grdItems_->currentRow();
    if (r >= 0) grdItems_->removeRow(r);
}

void TfrmIniEditor::SelectTemplate(int index) {
    if (index == current_) return;
    // Stored under the old index before the new one is taken; the other way round the old
    // template's lines would land in the new one.
    storeTable();
    current_ = index;
    showTable();
}

void TfrmIniEditor::storeTable() {
    // With no template selected, or an index past the end during a deletion, the table belongs to
    // no section and is not stored.
    if (current_ < 0 || current_ >= file_.sections.size()) return;
    QList<TTemplateFile::Entry> entries;
    for (int r = 0; r < grdItems_->rowCount(); ++r) {
        auto cell = [&](int c) { return grdItems_->item(r, c) ? grdItems_->item(r, c)->text().trimmed() : QString(); };
        // The separator is written even when a range is empty: "1" and "2" become "1@_@2". A cell
        // without an item counts as empty.
        entries.append({cell(0), cell(1) + "@_@" + cell(2)});
    }
    file_.sections[current_].entries = entries;
}

void TfrmIniEditor::showTable() {
    grdItems_->setRowCount(0);
    if (current_ < 0 || current_ >= file_.sections.size()) return;
    const auto& entries = file_.sections[current_].entries;
    grdItems_->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const QString& v = entries[r].value;
        // Only the first "@_@" splits: "a@_@b@_@c" shows "a" and "b@_@c", which storeTable joins
        // to the same text again. A value without the separator goes whole into the hit column,
        // and "a" is stored back as "a@_@".
        const bool split = v.contains("@_@");
        grdItems_->setItem(r, 0, new QTableWidgetItem(entries[r].key));
        grdItems_->setItem(r, 1, new QTableWidgetItem(split ? v.section("@_@", 0, 0) : v));
        grdItems_->setItem(r, 2, new QTableWidgetItem(split ? v.section("@_@", 1) : QString()));
    }
}

bool TfrmIniEditor::Confirm() {
    storeTable();
    for (int s = 0; s < file_.sections.size(); ++s) {
        // A fresh set for each template: a name may occur again in another template, but within
        // one "Ab" and "ab" are duplicates.
        QSet<QString> seen;
        const auto& sec = file_.sections[s];
        for (int r = 0; r < sec.entries.size(); ++r) {
            const auto& e = sec.entries[r];
            QString problem;
            if (e.key.isEmpty() || e.key.contains('=') || e.key.startsWith('['))
                problem = QStringLiteral("名称为空或含有非法字符");
            else if (seen.contains(e.key.toLower()))
                problem = QStringLiteral("名称重复");
            else if (!editor_.IsValidValue(e.value))
                problem = QStringLiteral("范围应为 %1 到 %2 之间的整数，写作 最小%3最大")
                              .arg(editor_.Lo()).arg(editor_.Hi()).arg(editor_.RangeSeparator());
            if (!problem.isEmpty()) {
                // Selecting the template first loads its lines into the table; only then does row
                // r point at the refused line. The message counts rows from 1.
                lstMod_->setCurrentRow(s);
                grdItems_->setCurrentCell(r, 0);
                TShareFunc::ShowWarningBox(QStringLiteral("模板“%1”第 %2 行设置错误：%3！").arg(sec.name).arg(r + 1).arg(problem));
                return false;
            }
            seen.insert(e.key.toLower());
        }
    }
    if (selecting_) {
        if (current_ < 0) {
            TShareFunc::ShowWarningBox(QStringLiteral("请选择一个模板！"));
            return false;
        }
        chosen_ = file_.sections[current_].name;
    }
    QString error;
    // Runs in both modes, so changes made while picking are saved too. A failed save keeps the
    // window open with the edits still in file_.
    if (file_.Text() != loadedText_ && !file_.Save(path_, &error)) {
        TShareFunc::ShowErrorBox(QStringLiteral("模板文件保存失败！\r\n") + path_ + "\r\n" + error);
        return false;
    }
    return true;
}

} // namespace dv
