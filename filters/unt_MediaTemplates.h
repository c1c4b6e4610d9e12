#pragma once
// The range templates of the two media filters, kept in INI files of the program folder:
// "data/KQMTSet.mtm" (key a medium, value hit range "@_@" tolerance range, "2-4@_@0-6") and
// "data/KQCompSet.mtm" (key medium A "|" medium B, value "-2~2@_@-4~4"). A template is one
// section. What the dialogs do with a template (apply, import, export) lives here without
// widgets; the template editor windows of the main window edit and pick the files.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace dv {

// A template file held in memory. Read the way the system's INI functions read (section and key
// names without case, blanks around names and values ignored); written as GBK with CR LF.
class TTemplateFile {
public:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        // The value of a key (letter case ignored); a null string when absent.
        QString Value(const QString& key) const;
        // Sets a key: an existing one (letter case ignored) keeps its place.
        void SetValue(const QString& key, const QString& value);
    };

    bool Load(const QString& path);      // a missing file is an empty template list
    bool Save(const QString& path, QString* error = nullptr) const;
    static TTemplateFile Parse(const QString& text);
    QString Text() const;

    QStringList Names() const;
    int IndexOf(const QString& name) const; // -1 when absent; letter case ignored
    // The section of that name; nullptr when absent.
    const Section* Find(const QString& name) const;
    QList<Section> sections;
};

class TMediaTemplates {
public:
    enum TKind { MediaFilter = 1, MediaCompare = 2 };
    // The file of a kind in the program folder.
    static QString FilePath(TKind kind);

    // Why a name cannot become a template (a section) or stand in a media line or a template
    // key: it is empty, or holds "[", "]", "|", ",", ":", ";", "=" or a line break. Empty
    // when it can.
    static QString NameFault(const QString& name);
    // The warning the dialogs show for a bad template or media name.
    static QString BadTemplateNameText(const QString& fault);
    static QString BadMediaNameText(const QString& fault);

    // --- super media lines ("Y|name|compound|2-4|0-6|保留") ---
    // Both ranges of every line whose trimmed media name has a value in the template
    // (tolerance range: up to 10 characters after "@_@"). Returns the rows without a name or
    // without a usable value ("a-b@_@c-d"); those lines stay as they were.
    static std::vector<int> ApplySup(QStringList& lines, const TTemplateFile::Section& section);
    // The template's entries as lines "Y|media||hit|tolerance|保留" (no compound).
    static QStringList ImportSup(const TTemplateFile::Section& section);
    // media = hit range "@_@" tolerance range, for every line with a media name (a name given
    // twice keeps its first place and its last ranges).
    static QList<TTemplateFile::Entry> ExportSup(const QStringList& lines);

    // --- comparison lines ("A|bet-B|bet:-2~2|-4~4") ---
    // The key of a line: name A "|" name B; empty when the line has no such form.
    static QString CompKey(const QString& line);
    // For every line whose key has a value "a~b@_@c~d" the text after ":" becomes the value with
    // "@_@" turned into "|". Returns the rows that found no usable value.
    static std::vector<int> ApplyComp(QStringList& lines, const TTemplateFile::Section& section);
    // One key per line: the trimmed text after ":" with its first "|" turned into "@_@".
    static QList<TTemplateFile::Entry> ExportComp(const QStringList& lines);

    // Replaces (or adds) the section `name` of the file by the entries; the file is read first
    // and written back whole through a temporary file.
    static bool WriteSection(const QString& path, const QString& name, const QList<TTemplateFile::Entry>& entries,
                             QString* error = nullptr);
};

} // namespace dv
