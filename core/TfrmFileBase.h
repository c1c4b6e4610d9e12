#pragma once
// Window base with the open and save file dialogs (through the modal seam) and the program's
// own overwrite question.
#include "TfrmBase.h"

#include <QString>

namespace dv {

class TfrmFileBase : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmFileBase(QWidget* parent = nullptr);

    // Filters may be given as "text|mask|text|mask" or in Qt's "text (mask);;..." form.
    // result: the chosen file, with multiSelect the chosen files one a line (CR LF); empty when
    // cancelled. Returns whether something was chosen.
    bool OpenFileDialog(const QString& filter, const QString& initialFolder, bool multiSelect, QString& result);
    // A name without an extension gets "." + defaultExt; an existing file is only taken after
    // "该文件已经存在,确实要覆盖吗？" was answered Yes.
    bool SaveFileDialog(const QString& filter, const QString& initialFolder, const QString& defaultName,
                        const QString& defaultExt, QString& result);
    // filterIndex: the filter chosen (from 1).
    bool SaveFileDialogEx(const QString& filter, int& filterIndex, const QString& defaultName, QString& result);

    // The same for windows that do not descend from this class.
    static bool OpenFileDialogFor(QWidget* owner, const QString& filter, const QString& initialFolder,
                                  bool multiSelect, QString& result);
    static bool SaveFileDialogFor(QWidget* owner, const QString& filter, const QString& initialFolder,
                                  const QString& defaultName, const QString& defaultExt, QString& result,
                                  int* filterIndex = nullptr);
    // "text|mask|..." -> "text (mask);;..."; a Qt filter comes back as it is.
    static QString QtFilter(const QString& filter);
};

} // namespace dv
