#pragma once
// The reader and writer of every INI-style file of the program (settings, projects, filter files,
// agent and member files). Its matching is deliberately narrow and files written by other
// programs are read by exactly these rules:
// - a header for section S is the line "[S]", ASCII letters compared without case, no blanks;
//   only the first such header of the file counts;
// - the body runs up to the first empty line or line beginning with "[";
// - a body line holds key K when it begins with exactly K + "="; its value is the rest, untrimmed.
// The whole file lives in memory and is written back (GBK, CR LF, through a temporary file and a
// rename) after every change. There is one store per file in the process, shared by ForPath.
#include "unt_FileError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

class TExtIniFile {
    struct Key {};

public:
    // The store of that file, loaded when first asked for (a missing file is an empty store; an
    // unreadable one throws EFileError). While anyone holds it, every caller gets the same object;
    // a store whose file was replaced on disk by other means is read again.
    static std::shared_ptr<TExtIniFile> ForPath(const QString& fileName);
    // The program's settings file "dazezo.ini" in the program folder.
    static std::shared_ptr<TExtIniFile> AppSettings();

    TExtIniFile(Key, const QString& fileName);
    ~TExtIniFile();  // saves nothing: every change is already on disk
    TExtIniFile(const TExtIniFile&) = delete;
    TExtIniFile& operator=(const TExtIniFile&) = delete;

    QString FileName() const { return fileName_; }
    QStringList Lines() const;
    // Trimmed text of the last ReadBool.
    QString LastBoolText() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue);
    // Appends the key names of the section's body; nothing when the file is not on disk.
    void ReadSection(const QString& section, QStringList& names) const;

    // Each change is saved at once; a failed save throws EFileError and the change stays in memory.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);

private:
    struct DiskStamp {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const DiskStamp&) const = default;
    };
    static DiskStamp stampOf(const QString& fileName);

    void load();  // throws EFileError
    void save();  // throws EFileError
    qsizetype findHeader(const QString& section) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    void reloadIfReplaced();

    mutable std::recursive_mutex lock_;
    const QString fileName_;
    QStringList lines_;
    QString lastBoolText_;
    const bool autoSave_ = true;
    DiskStamp stamp_;  // the file as this store last read or wrote it
};
