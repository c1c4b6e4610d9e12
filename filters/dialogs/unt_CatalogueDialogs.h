#pragma once
// Small pieces the catalogue's setting dialogs share: the assistant's answer, the history
// generators, the keep/delete prefix, the current draw's issue list, and the widgets the
// dialogs are built from.
#include "unt_MediaTemplates.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dv {

class TCheckGroup;
class TfraLotCodeCheck;
class TfrmSupFltBase;

class TCatalogueDialogs {
public:
    // "min~max" as the assistants answer (max read from at most 100 characters after "~");
    // false for an empty or malformed answer.
    static bool ParseAssistantRange(const QString& answer, int32_t& min, int32_t& max);
    // Asks the filter assistant about the aide text and selects the answer's range in the two
    // lists; false (the lists as they were) when it gives none.
    // The same, ticking the values of the answer's range in the check group; nothing is asked
    // for an empty aide text.
    static bool AskAssistantChecks(const QString& caption, const QString& aide, int helpContext, TCheckGroup* group);
    static bool AskAssistantRange(const QString& caption, const QString& aide, int helpContext, QComboBox* min,
                                  QComboBox* max);
    // Asks the new template's name, refuses a name the file cannot hold, asks before replacing a
    // template of that name, and writes the entries as that template of the file at path.
    // The template the user picks from the file of the kind; nothing when he picks none or it
    // is gone from the file.
    static std::optional<TTemplateFile::Section> PickTemplate(TMediaTemplates::TKind kind);
    static void SaveTemplateAs(const QString& path, const QList<TTemplateFile::Entry>& entries, QWidget* owner);
    // The history generator of a service code, shown modally; its lines (if any) are appended to
    // the dialog's list. False when cancelled or nothing came back.
    static bool AddGeneratedLines(TfrmSupFltBase& dialog, int code, const QString& initText, int helpContext);
    // "K-" or "D-".
    static QString KeepPrefix(bool keep) { return keep ? QStringLiteral("K-") : QStringLiteral("D-"); }
    // Whether a line starts with a keep ("K-"/"k-") prefix; delete for any other letter.
    static bool IsKeepLine(const QString& line) { return !line.isEmpty() && (line[0] == u'K' || line[0] == u'k'); }

    // Combo items and selection by text (no selection when absent).
    static void FillCombo(QComboBox* combo, const QStringList& items, const QString& selected = QString());
    static void SelectText(QComboBox* combo, const QString& text);
    // The decimal numbers from..to, two digits each when `twoDigits`.
    static QStringList NumberItems(int from, int to, bool twoDigits = false);

    // Named widgets of the dialogs.
    static QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, const QString& selected = QString());
    static QPushButton* Button(QWidget* parent, const char* name, const QString& text);
    static QRadioButton* Radio(QWidget* parent, const char* name, const QString& text);
    // The keep/delete row: an optional caption, "保留" (rdbKeep) and "滤除" (rdbDelete), one of
    // them checked, an optional text after them, and the stretch.
    static QHBoxLayout* KeepDeleteRow(QWidget* parent, QRadioButton*& keep, QRadioButton*& del, bool deleteChecked,
                                      const QString& caption = {}, const QString& after = {});
    static QLabel* Label(QWidget* parent, const QString& text, const char* name = nullptr);

    // The warning of a mask that selects no position.
    static QString NoPositionText() { return QStringLiteral("对不起，请至少选择一个以上号码位！"); }

    // Seven check lists of the digits 0-9 (five to a row), one per position, named prefix + 1..7
    // and titled by `labels`; laid out two to a row.
    static QWidget* DigitLists(QWidget* parent, const QString& prefix, const QStringList& labels, TCheckGroup* lists[7]);
    // Per list the texts of its ticked (and, when asked, enabled) items run together; the seven
    // groups joined by ",". Empty when no list has a ticked item.
    static QString DigitGroupsText(TCheckGroup* const lists[7], bool onlyEnabled);
    // The groups of a text ("," appended, cut at successive commas): in list k each item is
    // ticked exactly when its text occurs in group k.
    static void ShowDigitGroups(const QString& text, TCheckGroup* const lists[7]);

    // The position-mask frame of a dialog ("fraCheck"), headed by `caption`, the front
    // positions ticked.
    static TfraLotCodeCheck* PositionFrame(QWidget* parent, const QString& caption = QStringLiteral("[号码位选择]"));
    // item "|" mask; empty when the mask selects no position (with `warning` shown when asked).
    static QString ItemMaskHead(const QString& item, const TfraLotCodeCheck* frame, bool ask, QWidget* owner,
                                const QString& warning = NoPositionText());
    // "item|mask": the item selected in the combo (none when absent) and the mask (at most 500
    // characters) into the frame. Nothing happens without an item before "|".
    static void ShowItemMaskHead(const QString& head, QComboBox* items, TfraLotCodeCheck* frame);
};

} // namespace dv
