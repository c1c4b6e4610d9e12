#pragma once
// The window of the template editors: templates on the left, the lines of the chosen one on the
// right. Used for editing (OK saves the file) and for picking (OK hands back the chosen name).
#include "unt_IniEditor.h"

#include <QDialog>

class QListWidget;
class QTableWidget;
class QPushButton;

namespace dv {

class TfrmIniEditor : public QDialog {
    Q_OBJECT
public:
    TfrmIniEditor(TIniEditor& editor, const QString& path, bool selecting, QWidget* parent = nullptr);

    QString ChosenName() const { return chosen_; }
    const TTemplateFile& File() const { return file_; }

    // Steps the buttons run (tests call them too).
    bool AddTemplate(const QString& name);
    bool RenameTemplate(const QString& name);
    void DeleteTemplate();
    void AddLine();
    void DeleteLine();
    void SelectTemplate(int index);
    // Checks everything, saves (edit) or takes the chosen name (pick); false keeps the window open.
    bool Confirm();

    QListWidget* Templates() const { return lstMod_; }
    QTableWidget* Lines() const { return grdItems_; }

private:
    void storeTable();
    void showTable();
    QString askName(const QString& caption, const QString& proposed);

    TIniEditor& editor_;
    QString path_;
    bool selecting_;
    TTemplateFile file_;
    QString loadedText_;
    int current_ = -1;
    QString chosen_;
    QListWidget* lstMod_ = nullptr;
    QTableWidget* grdItems_ = nullptr;
};

} // namespace dv
