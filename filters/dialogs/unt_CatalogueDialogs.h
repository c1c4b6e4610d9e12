#pragma once
// Small pieces the catalogue's setting dialogs share: the assistant's answer, the history
// generators, the keep/delete prefix, the current draw's issue list, and the widgets the
// dialogs are built from.
#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dv {

class TfrmSupFltBase;

class TCatalogueDialogs {
public:
    // "min~max" as the assistants answer (max read from at most 100 characters after "~");
    // false for an empty or malformed answer.
    static bool ParseAssistantRange(const QString& answer, int32_t& min, int32_t& max);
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
    static QLabel* Label(QWidget* parent, const QString& text, const char* name = nullptr);

    // The warning of a mask that selects no position.
    static QString NoPositionText() { return QStringLiteral("对不起，请至少选择一个以上号码位！"); }
};

} // namespace dv
