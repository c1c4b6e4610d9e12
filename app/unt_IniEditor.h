#pragma once
// The two built-in template editors: one for the media filter templates ("data/KQMTSet.mtm",
// ranges written "a-b") and one for the media comparison templates ("data/KQCompSet.mtm",
// ranges written "a~b", negative values allowed). A template is a section of the file, each key
// a medium (or a pair of media), each value a hit range, "@_@" and a tolerance range.
#include "unt_MediaTemplates.h"

#include <QString>

class QWidget;

namespace dv {

class TIniEditor {
public:
    // The two libraries.
    static TIniEditor& MediaFilter();   // "Com\Func\IniEditor.dll" on "data\KQMTSet.mtm"
    static TIniEditor& MediaCompare();  // "Com\Func\IniEditor2.dll" on "data\KQCompSet.mtm"

    // Allowed values (lo..hi) and the ranges a new line starts with.
    void SetShotBound(int lo, int hi, int shotMin, int shotMax, int errMin, int errMax);
    // Edits the templates of the file (created empty when missing).
    void ModeFileEdit(const QString& templateFile, QWidget* owner);
    // Lets the user pick a template; its name, or empty when cancelled.
    QString SelectMod(const QString& templateFile, QWidget* owner);

    QChar RangeSeparator() const { return sep_; }
    int Lo() const { return lo_; }
    int Hi() const { return hi_; }
    QString DefaultValue() const;
    // True when the value is "a<sep>b@_@c<sep>d" with whole numbers inside the bounds, a <= b and c <= d.
    bool IsValidValue(const QString& value) const;
    QString KeyCaption() const { return keyCaption_; }
    QString Title() const { return title_; }

private:
    TIniEditor(QChar sep, QString title, QString keyCaption);
    bool ensureFile(const QString& path);
    int run(const QString& path, QWidget* owner, bool selecting, QString* chosen);

    QChar sep_;
    QString title_;
    QString keyCaption_;
    int lo_ = 0, hi_ = 7, shotMin_ = 2, shotMax_ = 5, errMin_ = 1, errMax_ = 6;
};

} // namespace dv
