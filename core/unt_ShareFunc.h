#pragma once
// Small shared helpers: the program's four message boxes, program-folder paths, help pages and
// web pages, whole-file text, counting and text cutting, and the reversible hex-text scrambler.
#include "unt_FileError.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>

class QLineEdit;
class QTextBrowser;
class QWidget;

class TShareFunc {
public:
    // Caption of every message box of the program.
    static QString BoxCaption() { return QStringLiteral("系统提示"); }

    // All four go through the modal seam. The owner is accepted for the callers' sake; the seam
    // puts the box over the active window.
    static void ShowErrorBox(const QString& text, QWidget* owner = nullptr);
    static void ShowInfoBox(const QString& text, QWidget* owner = nullptr);
    // Returns the pressed QMessageBox::StandardButton.
    static int AskBox(const QString& text,
                      QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                      QWidget* owner = nullptr);
    static int ShowWarningBox(const QString& text, QWidget* owner = nullptr);

    // A name under the program folder ("User\a.txt" -> <program folder>/user/a.txt).
    static QString AppFilePath(const QString& name);
    // A web address or a local file in the desktop's default program; nothing is checked.
    // False when the desktop found no program for it.
    static bool OpenInBrowser(const QString& urlOrFile);
    // A link the user clicked: like OpenInBrowser, and when no program takes it the user is told
    // where it leads instead of nothing happening.
    static bool OpenLink(const QString& urlOrFile);
    static QString NoBrowserText(const QString& urlOrFile);
    // Tests replace the desktop so that nothing is launched; an empty function restores it.
    static void SetUrlOpener(std::function<bool(const QUrl&)> opener);

    // Help books are folders of HTML pages: the help file "<folder>/dazezo.chm" stands for the
    // pages help/dazezo/<topic>.htm under the program folder (topic 5 -> help/dazezo/101.htm).
    // The page opens in the program's help window; a missing page gives an information box.
    static QString HelpTopicPath(const QString& helpFile, int topic);
    static bool ShowHelpTopic(const QString& helpFile, int topic);
    // The help window, once shown (tests look at it).
    static QTextBrowser* HelpWindow();

    // The whole file as GBK text, line breaks as they are; empty when the file is missing or
    // cannot be read.
    static QString LoadFileText(const QString& fileName);
    // Writes the text as it is (GBK, no line break added) through a temporary file and a rename;
    // throws EFileError when it cannot, leaving the previous file whole.
    static bool SaveFileText(const QString& fileName, const QString& text);

    // True at once when check is off; else whether the system reports a connection (an unknown
    // state counts as online). Offline with a message: the message is shown as a warning.
    static bool CheckOnline(const QString& message, bool check = true);

    // Deletes the files matching the mask (a name pattern such as "~*.tmp", letter case ignored,
    // hidden files included) in the current folder, read-only ones too; single failures are ignored.
    static void DeleteFilesByMask(const QString& mask);
    // The same in the given folder; throws EFileError when the folder cannot be entered.
    static void DeleteFilesInDir(const QString& folder, const QString& mask);

    // C(n-d, k-d): the k-of-n combinations holding d given numbers; 1 when k <= d.
    static int64_t CombinationCount(int n, int k, int d);
    static int CountBits(uint32_t value);
    static int MaxOfInts(const QList<int>& values, int defaultValue);
    static int MinOfInts(const QList<int>& values, int defaultValue);
    // 1-based position, 0 when absent.
    static int CharPos(QChar c, const QString& text);
    static void SwapInts(int& a, int& b);
    static void SwapStrings(QString& a, QString& b);
    // A-Z a-z 0-9 kept, blank -> "+", every other GBK byte -> %XX.
    static QString UrlEncode(const QString& text);
    static QString ReplaceEachChar(const QString& text, QChar from, QChar to);
    static QString TextBefore(const QString& text, const QString& delimiter);
    static QString TextAfter(const QString& text, const QString& delimiter);
    static QString TextBetween(const QString& text, const QString& startDelimiter,
                               const QString& endDelimiter);
    static void ShuffleStrings(QStringList& list);
    // A report page from its template: the first "#caption#" (escaped caption), the first
    // "#content#" and the first "#updatetime#" of the template replaced, each once; the texts put
    // in are not searched again.
    static QString FillPageTemplate(const QString& templateText, const QString& caption, const QString& content,
                                    const QString& updateTime);
    // Key filter of numeric edits: digits and backspace pass, "." only while the edit has none;
    // any other key becomes the null character.
    static void NumericKeyFilter(const QLineEdit* edit, QChar& key);

    // Reversible scrambling of GBK text into upper-case hex, with a random seed byte in front.
    static QString HexScramble(const QString& text, const QString& key);
    // The text back; bad input (not hex, only the seed) comes back unchanged.
    static QString HexUnscramble(const QString& hex, const QString& key);
};
