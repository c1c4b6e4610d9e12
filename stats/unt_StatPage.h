#pragma once
// Report pages of the statistics windows: a template with the placeholders "#caption#",
// "#content#" and "#updatetime#" filled with a report's rows and written to a page file that
// the windows show. The two templates ship as "soft/StatMod.htm" and "soft/StatMod2.htm" and
// are compiled in as well: a missing or unreadable template file gives one warning and the
// built-in page, never an empty page. Pages and templates are UTF-8.
#include <QDateTime>
#include <QString>

class QTextBrowser;

namespace dv {

class TStatPage {
public:
    // "soft/StatMod.htm" and "soft/StatMod2.htm" in the program folder.
    static QString TemplateFile();
    static QString Template2File();
    // The work page "soft/~temp.htm" and its folder (pictures the pages refer to lie below it).
    static QString WorkFile();
    static QString WorkFolder();

    // The compiled-in template of the same file name (StatMod2.htm, else StatMod.htm).
    static QString BuiltInTemplate(const QString& templatePath);
    // The template file's text; the built-in one when the file is missing, unreadable or holds
    // no "#content#" (builtIn then true).
    static QString ReadTemplate(const QString& templatePath, bool* builtIn = nullptr);
    // Replaces the first "#caption#" (escaped caption), the first "#content#" and the first
    // "#updatetime#" ("yyyy-MM-dd HH:mm:ss"); each only once, case-sensitive.
    static QString FillTemplate(const QString& templateText, const QString& caption, const QString& content,
                                const QDateTime& when);

    // Writes the page through a temporary file; True when it was written. A template that had to
    // be replaced by the built-in one is reported once per template path by a warning box. On a
    // write error False, the message in *error and the previous page kept.
    static bool BuildStatPage(const QString& templatePath, const QString& caption, const QString& targetFile,
                              const QString& content, QString* error = nullptr);

    // Shows a written page in a text browser, read afresh also when the browser shows the same
    // file already, and laid out once: both scroll bars stay on (a scroll bar appearing would
    // lay the whole page out again).
    static void ShowPage(QTextBrowser* view, const QString& pageFile);

    // Draws the ball pictures the ball map refers to ("ball/red33/7.JPG" ...) below the folder,
    // the ones that are missing. Needs the GUI application (fonts); without one nothing is drawn.
    static void EnsureBallPictures(const QString& folder);
};

} // namespace dv
