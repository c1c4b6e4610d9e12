/*
 * Gives the setting dialogs their common steps as static functions that keep no state of their
 * own. One group runs a modal question and turns the answer into a template, a list of lines or a
 * selection, changing the caller's widgets only once the answer has been accepted. Another builds
 * named widgets that belong to the parent passed in. The last converts between widgets and text in
 * pairs: ItemMaskHead with ShowItemMaskHead, and DigitGroupsText with ShowDigitGroups, so a change
 * to one format needs both sides changed.
 */
#include "unt_CatalogueDialogs.h"

#include "TCheckGroup.h"
#include "TfraLotCodeCheck.h"
#include "TfrmHisCondBase.h"
#include "TfrmSupFltBase.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_CatalogueLines.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace dv {

std::optional<TTemplateFile::Section> TCatalogueDialogs::PickTemplate(TMediaTemplates::TKind kind) {
    const QString path = TMediaTemplates::FilePath(kind);
    const QString name = TFltDialogHooks::SelectTemplate(kind, path);
    if (name.isEmpty()) return std::nullopt;
    TTemplateFile file;
    file.Load(path);
    const TTemplateFile::Section* s = file.Find(name);
    if (!s) return std::nullopt;
    // Find points into the local file object, so the section is returned as a copy.
    return *s;
}

// The steps go from cheap to final: an empty or cancelled name ends quietly, a name with a fault
// is refused, and an existing one needs a Yes. Nothing is written before all three have passed.
void TCatalogueDialogs::SaveTemplateAs(const QString& path, const QList<TTemplateFile::Entry>& entries, QWidget* owner) {
    ModalRequest r;
    r.kind = ModalKind::Input;
    r.caption = QStringLiteral("新建模板");
    r.text = QStringLiteral("请输入新模板的名称：          ");
    const QString name = TModalSeam::Ask(r).text.trimmed();
    if (name.isEmpty()) return;
    if (const QString fault = TMediaTemplates::NameFault(name); !fault.isEmpty()) {
        TShareFunc::ShowWarningBox(TMediaTemplates::BadTemplateNameText(fault), owner);
        return;
    }
    TTemplateFile file;
    // Loaded only to see whether the name is taken; WriteSection gets the path, not this object.
    file.Load(path);
    if (file.IndexOf(name) >= 0
        && TShareFunc::AskBox(QStringLiteral("该模板已经存在，要替换它吗？"), QMessageBox::Yes | QMessageBox::No, owner)
               != QMessageBox::Yes)
        return;
    QString error;
    // Declared after the questions so that the wait cursor does not cover them; its destructor
    // restores the cursor on return.
    const TFitWaitCursor wait;
    if (!TMediaTemplates::WriteSection(path, name, entries, &error))
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存模板失败！\r\n") + error, owner);
}

bool TCatalogueDialogs::AskAssistantChecks(const QString& caption, const QString& aide, int helpContext,
                                           TCheckGroup* group) {
    if (aide.isEmpty()) return false;
    int32_t lo = 0, hi = 0;
    if (!ParseAssistantRange(TFltDialogHooks::ShowFltAssistant(caption, aide, helpContext), lo, hi)) return false;
    // Both ends count: the answer "2~5" accepts 2, 3, 4 and 5. A reversed answer such as "5~2"
    // accepts no value.
    group->CheckValues([lo, hi](int v) { return v >= lo && v <= hi; });
    return true;
}

// Unlike AskAssistantChecks, this asks even when the aide text is empty. An end that is not among
// a list's items leaves that list without a selection.
bool TCatalogueDialogs::AskAssistantRange(const QString& caption, const QString& aide, int helpContext, QComboBox* min,
                                          QComboBox* max) {
    int32_t lo = 0, hi = 0;
    if (!ParseAssistantRange(TFltDialogHooks::ShowFltAssistant(caption, aide, helpContext), lo, hi)) return false;
    SelectText(min, QString::number(lo));
    SelectText(max, QString::number(hi));
    return true;
}

bool TCatalogueDialogs::ParseAssistantRange(const QString& answer, int32_t& min, int32_t& max) {
    const int p = int(answer.indexOf(u'~'));
    // At least one character must stand before the tilde. In "3~15" p is 1, so min is read from
    // "3" and max from "15".
    if (p < 1) return false;
    // min may already be written when max fails, which is why the callers parse into locals and
    // touch their widgets only on true.
    return ParseInt32(answer.left(p), min) && ParseInt32(answer.mid(p + 1, 100), max);
}

bool TCatalogueDialogs::AddGeneratedLines(TfrmSupFltBase& dialog, int code, const QString& initText, int helpContext) {
    QString lines;
    if (!TfrmHisCondBase::RunHisCondForm(code, initText, helpContext, lines) || lines.trimmed().isEmpty()) return false;
    dialog.AddCondLines(lines);
    return true;
}

void TCatalogueDialogs::FillCombo(QComboBox* combo, const QStringList& items, const QString& selected) {
    combo->clear();
    combo->addItems(items);
    // A null text means no wish and takes the first item. A text that is given but absent yields
    // -1 and clears the selection that addItems makes by itself: "9" among 0 to 7 selects nothing.
    combo->setCurrentIndex(selected.isNull() ? (items.isEmpty() ? -1 : 0) : int(items.indexOf(selected)));
}

// findText returns -1 for an absent text, and index -1 clears the selection.
void TCatalogueDialogs::SelectText(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

// Both ends are included, so 0 to 7 gives eight items; with twoDigits 7 becomes "07". The list is
// empty when from is above to.
QStringList TCatalogueDialogs::NumberItems(int from, int to, bool twoDigits) {
    QStringList out;
    for (int v = from; v <= to; ++v) out << (twoDigits ? QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')) : QString::number(v));
    return out;
}

QComboBox* TCatalogueDialogs::Combo(QWidget* parent, const char* name, const QStringList& items, const QString& selected) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    FillCombo(c, items, selected);
    return c;
}

QPushButton* TCatalogueDialogs::Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Inside a QDialog push buttons are autoDefault from the start, and Enter would press
    // whichever has the focus.
    b->setAutoDefault(false);
    return b;
}

QRadioButton* TCatalogueDialogs::Radio(QWidget* parent, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Sets the caller's two pointers and returns a layout the caller must still install. The buttons
// exclude each other only through their shared parent, so another radio button placed directly on
// that parent would join the same group.
QHBoxLayout* TCatalogueDialogs::KeepDeleteRow(QWidget* parent, QRadioButton*& keep, QRadioButton*& del,
                                              bool deleteChecked, const QString& caption, const QString& after) {
    auto* row = new QHBoxLayout;
    if (!caption.isEmpty()) row->addWidget(Label(parent, caption));
    keep = Radio(parent, "rdbKeep", QStringLiteral("保留"));
    del = Radio(parent, "rdbDelete", QStringLiteral("滤除"));
    (deleteChecked ? del : keep)->setChecked(true);
    row->addWidget(keep);
    row->addWidget(del);
    if (!after.isEmpty()) row->addWidget(Label(parent, after));
    row->addStretch(1);
    return row;
}

QLabel* TCatalogueDialogs::Label(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

TfraLotCodeCheck* TCatalogueDialogs::PositionFrame(QWidget* parent, const QString& caption) {
    auto* f = new TfraLotCodeCheck(parent);
    f->setObjectName(QStringLiteral("fraCheck"));
    f->InitFrame(CurIssue);
    // the frame's own heading names what the positions are for here
    if (auto* head = f->findChild<QLabel*>()) head->setText(caption);
    // One character per position: the first five are ticked, the last two are not.
    f->SetPosMask(QStringLiteral("YYYYYnn"));
    return f;
}

QString TCatalogueDialogs::ItemMaskHead(const QString& item, const TfraLotCodeCheck* frame, bool ask, QWidget* owner,
                                        const QString& warning) {
    const QString mask = frame->GetPosMask();
    // One Y is enough. Item "A" with the first five positions ticked gives "A|YYYYYnn".
    if (mask.contains(u'Y')) return item + u'|' + mask;
    if (ask) TShareFunc::ShowWarningBox(warning, owner);
    return {};
}

void TCatalogueDialogs::ShowItemMaskHead(const QString& head, QComboBox* items, TfraLotCodeCheck* frame) {
    const int p = int(head.indexOf(u'|'));
    // Covers both a missing bar (-1) and a bar in first place (0), leaving the widgets as they
    // were.
    if (p < 1) return;
    SelectText(items, head.left(p));
    frame->SetPosMask(head.mid(p + 1, 500));
}

QWidget* TCatalogueDialogs::DigitLists(QWidget* parent, const QString& prefix, const QStringList& labels,
                                       TCheckGroup* lists[7]) {
    auto* w = new QWidget(parent);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        lists[i] = new TCheckGroup(labels.value(i), w);
        lists[i]->setObjectName(prefix + QString::number(i + 1));
        lists[i]->SetRange(0, 9, 5);
        // Index 5 lands in row 2, column 1; the seventh list stands alone in row 3.
        grid->addWidget(lists[i], i / 2, i % 2);
    }
    return w;
}

QString TCatalogueDialogs::DigitGroupsText(TCheckGroup* const lists[7], bool onlyEnabled) {
    QStringList groups;
    bool any = false;
    for (int i = 0; i < 7; ++i) {
        const QString g = lists[i]->CheckedTexts(onlyEnabled).join(QString());
        any = any || !g.isEmpty();
        groups << g;
    }
    // Seven empty groups would still join to six commas, so any decides whether there is text at
    // all. With only 1 and 3 ticked in the first list the result is "13,,,,,,".
    return any ? groups.join(u',') : QString();
}

void TCatalogueDialogs::ShowDigitGroups(const QString& text, TCheckGroup* const lists[7]) {
    const QStringList groups = (text + u',').split(u',');
    for (int k = 0; k < 7; ++k) {
        // value gives an empty string past the end, so a short text unticks the remaining lists:
        // "13,,5" ticks 1 and 3 in the first, 5 in the third and nothing else.
        const QString g = groups.value(k);
        TCheckGroup* l = lists[k];
        for (int i = 0; i < l->Count(); ++i) l->SetChecked(i, g.contains(l->ItemText(i)));
    }
}

} // namespace dv
