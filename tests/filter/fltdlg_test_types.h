/*
 * Provides a filter that parses text lines into conditions and counts the ones a bet fails,
 * together with three dialogs that edit such lines and create that filter. PrepareConditions must
 * run first, because checking and explaining read the list it builds. Both work on the bet
 * currently held in FltChipD. The dialogs differ in how they plug into their bases: a plain text
 * box, a base set up from outside with two conversion functions, and a subclass that overrides the
 * head of the line.
 */
#pragma once
// A small filter type for the dialog tests, with one dialog on each condition-list base.
// Lines: [K-|D-]item:values, item an indicator name counted over the front numbers. A K line
// (or one without prefix) fails when the value is not listed, a D line when it is. Every
// failing line adds to the own count; failing D lines also add to the super count.
#include "TfrmFzFltBase.h"
#include "TfrmSupFltBase.h"
#include "unt_AChipFunc.h"
#include "unt_Filter_Base.h"
#include "unt_LotFunc.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace dvtest {

// The filter and all three dialogs carry this same name.
inline const QString kIdxTypeName = QStringLiteral("测试指标");

class TIdxTestFilter : public dv::TSupFilter {
public:
    TIdxTestFilter() { FltName = kIdxTypeName; }

    struct Cond {
        QString Line;
        bool Keep = true;
        int Id = 0;
        QSet<int> Values;
    };
    QList<Cond> Conds;

    bool PrepareConditions() override {
        // Starting empty keeps a second preparation from adding the conditions twice. After a
        // failed one the list may hold the lines before the bad one.
        Conds.clear();
        for (const QString& raw : Lines) {
            Cond c;
            c.Line = raw;
            QString s = raw.trimmed();
            // Only a D before the dash turns the condition round; K or any other letter keeps.
            // "D-x:1,2" gives Keep = false and leaves "x:1,2" to be parsed.
            if (s.size() > 1 && s[1] == u'-') {
                c.Keep = s[0].toUpper() != u'D';
                s.remove(0, 2);
            }
            const int p = int(s.indexOf(u':'));
            // Rejects both a line without a colon and one with nothing before it.
            if (p <= 0) return false;
            c.Id = dv::TLotFunc::GetIndexID(s.left(p));
            if (c.Id <= 0) return false;
            for (const QString& v : s.mid(p + 1).split(u',')) {
                int32_t n = 0;
                // One bad value fails the whole filter, not just its line.
                if (!dv::ParseInt32(v, n)) return false;
                c.Values.insert(n);
            }
            Conds.append(c);
        }
        return !Conds.isEmpty();
    }
    int ValueOf(const Cond& c) const { return dv::TLotFunc::GetIndexValue(c.Id, FltChipD, dv::TLotFunc::MaskOf(false)); }
    // The two flags differ exactly when the line fails: a K line whose value is not listed (false
    // against true), a D line whose value is listed (true against false).
    bool Fails(const Cond& c) const { return c.Values.contains(ValueOf(c)) != c.Keep; }

    // Only adds to the two counters, so the caller sets their starting values.
    void CheckChip(const dv::TBetText&, int32_t& own, int32_t& super) override {
        for (const Cond& c : Conds) {
            if (!Fails(c)) continue;
            if (!c.Keep) ++super;
            ++own;
            // Stops as soon as the own count decides the bet, so that count may be lower than the
            // true total. With SupErrOn the walk has to finish, because later D lines still add to
            // the super count.
            if (!SupErrOn && IsErrExceeded(own)) return;
        }
    }
    // Goes through all conditions without the early stop, so the error count here is complete.
    // Super errors are counted only while SupErrOn is set.
    void ExplainChip(const dv::TBetText& text, bool showAll, dv::TDebugResult& result) override {
        dv::TSupFilter::ExplainChip(text, showAll, result);
        for (const Cond& c : Conds) {
            const bool fail = Fails(c);
            if (fail) {
                ++result.ErrCount;
                if (!c.Keep && SupErrOn) ++result.SupErrCount;
            }
            if (fail || showAll) result.Lines.append({c.Line, QString::number(ValueOf(c)), fail ? 1 : 0});
        }
    }
    // Batch fitting for the tests: every line takes the values the reference bets show.
    int32_t BatchFitConditions(QStringList& lines, dv::TBatFltSet& set) override {
        // Counts the lines rewritten; a line without a colon or with an unknown item stays as it
        // is and is not counted.
        int32_t n = 0;
        for (QString& line : lines) {
            const int p = int(line.indexOf(u':'));
            if (p <= 0) continue;
            QString head = line.left(p);
            // The prefix is cut off only for the lookup; head still has it and goes back into the
            // new line.
            QString item = head.contains(u'-') ? head.mid(head.indexOf(u'-') + 1) : head;
            const int id = dv::TLotFunc::GetIndexID(item);
            if (id <= 0) continue;
            QList<int> values;
            for (const TBinChipF& chip : set.Chips) {
                // Each reference bet is decoded into a local array, which leaves the filter's
                // current bet alone.
                TBinChipD codes;
                TAChipFunc::BinChipToCodes(chip, codes);
                const int v = dv::TLotFunc::GetIndexValue(id, codes, dv::TLotFunc::MaskOf(false));
                if (!values.contains(v)) values << v;
            }
            // Repeats were dropped above, so reference values 3, 1, 3 give the text "1,3".
            std::sort(values.begin(), values.end());
            QStringList parts;
            for (int v : values) parts << QString::number(v);
            line = head + u':' + parts.join(u',');
            ++n;
        }
        return n;
    }
};

// A type on the plain base: the condition lines typed into one text box.
class TfrmPlainTestFlt : public dv::TfrmFltBase {
public:
    TfrmPlainTestFlt() {
        FltName = kIdxTypeName;
        setWindowTitle(kIdxTypeName);
        edtText = new QPlainTextEdit;
        edtText->setObjectName(QStringLiteral("edtText"));
        SetEditor(edtText);
        FilterCreator = [] { return std::make_unique<TIdxTestFilter>(); };
    }
    // The text box separates lines with a bare line feed, while condition text uses CR LF; the two
    // are converted here and back in SetConditionText.
    QString GetConditionText() override { return edtText->toPlainText().split(u'\n').join(QStringLiteral("\r\n")); }
    void SetConditionText(const QString& text, bool replace) override {
        QString t = dv::TSupFilter::UnpackCondText(text);
        // The pairs must be replaced first; turning single CRs into line feeds before that would
        // make two line breaks out of each CR LF.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        // Appending to an empty box would leave a blank first line, so that case is treated as a
        // replacement.
        if (replace || edtText->toPlainText().isEmpty()) edtText->setPlainText(t);
        else edtText->setPlainText(edtText->toPlainText() + u'\n' + t);
    }
    QPlainTextEdit* edtText = nullptr;
};

// The condition-list dialog filled without a subclass: an item box and a value edit, and the
// line conversion between them.
struct SupDialog {
    // Only dlg is an owning pointer; the two below point to widgets placed in the dialog and must
    // not be used after it is gone.
    std::unique_ptr<dv::TfrmSupFltBase> dlg;
    QComboBox* cbxItem = nullptr;
    QLineEdit* edtVals = nullptr;
};

inline SupDialog MakeSupDialog() {
    SupDialog d;
    d.dlg = std::make_unique<dv::TfrmSupFltBase>();
    d.dlg->FltName = kIdxTypeName;
    d.dlg->setWindowTitle(kIdxTypeName + QStringLiteral("过滤设置"));
    auto* editor = new QWidget;
    auto* lay = new QVBoxLayout(editor);
    d.cbxItem = new QComboBox(editor);
    d.cbxItem->addItems({QStringLiteral("奇号个数"), QStringLiteral("大号个数"), QStringLiteral("质号个数")});
    d.edtVals = new QLineEdit(editor);
    lay->addWidget(d.cbxItem);
    lay->addWidget(d.edtVals);
    lay->addStretch();
    d.dlg->SetEditor(editor);
    // The lambdas outlive this function, so they capture copies of the pointers and not the local
    // d.
    QComboBox* item = d.cbxItem;
    QLineEdit* vals = d.edtVals;
    d.dlg->SetLineConversion(
        [item, vals] {
            // Without values there is no condition, and an empty string says so.
            if (vals->text().trimmed().isEmpty()) return QString();
            return item->currentText() + u':' + vals->text().trimmed();
        },
        [item, vals](const QString& line) {
            // Splits at the first colon only: the item is the part before it, and the value edit
            // gets everything after it.
            item->setCurrentText(line.section(u':', 0, 0));
            vals->setText(line.section(u':', 1));
        });
    d.dlg->FilterCreator = [] { return std::make_unique<TIdxTestFilter>(); };
    return d;
}

// The keep/delete dialog as a type subclasses it: only the head part and the filter.
class TfrmIdxTestFlt : public dv::TfrmFzFltBase {
public:
    TfrmIdxTestFlt() {
        FltName = kIdxTypeName;
        setWindowTitle(kIdxTypeName);
        cbxItem = new QComboBox;
        cbxItem->setObjectName(QStringLiteral("cbxItem"));
        // The blank first entry is selected at the start, so a new dialog has no item chosen until
        // the user picks one.
        cbxItem->addItem(QString());
        cbxItem->addItems({QStringLiteral("奇号个数"), QStringLiteral("大号个数"), QStringLiteral("号码和值")});
        SetEditor(cbxItem);
    }
    QString GetLineHead(bool ask) override {
        // The warning appears only when the caller asks for it; the empty head is returned either
        // way, so callers must still test for it.
        if (cbxItem->currentText().isEmpty() && ask) TShareFunc::ShowWarningBox(QStringLiteral("请选择过滤项目！"));
        return cbxItem->currentText();
    }
    void SetLineHead(const QString& head) override { cbxItem->setCurrentText(head); }
    QString GetItemName() override { return cbxItem->currentText(); }
    QString GetAideText() override { return cbxItem->currentText(); }
    // Supplies the filter by overriding the virtual method, where the other two dialogs set
    // FilterCreator.
    std::unique_ptr<dv::TFilter> CreateFilter() override { return std::make_unique<TIdxTestFilter>(); }

    QComboBox* cbxItem = nullptr;
};

} // namespace dvtest
