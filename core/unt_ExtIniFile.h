#pragma once
// The reader and writer of every INI-style file of the program (settings, projects, filter files,
// agent and member files). Its matching is deliberately narrow and files written by other
// programs are read by exactly these rules:
// - a header for section S is the line "[S]", ASCII letters compared without case, no blanks;
//   only the first such header of the file counts;
// - the body runs up to the first empty line or line beginning with "[";
// - a body line holds key K when it begins with exactly K + "="; its value is the rest, untrimmed.
// The whole file lives in memory and is written back (GB18030, CR LF, through a temporary file
// and a rename) after every change. There is one store per file in the process, shared by ForPath.
// Lookups go through an index of headers and keys, so reading a section key by key, or writing
// thousands of keys in one batch, takes time in proportion to the file.
#include "unt_FileError.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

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
    // A line break in a value would read back as a line of its own (a new key, or a new section):
    // every CR and LF of a value is stored as a blank. A key or section name that cannot read back
    // as written (it holds a line break, or the key begins with "[") is refused with EFileError
    // and nothing changes.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);

    // Whether a key name can be written so that it reads back; empty text when it can, else why not.
    static QString KeyProblem(const QString& key);

    // Many writes with one save: inside the batch changes stay in memory; Commit saves once. A
    // batch left without Commit, or whose save fails, puts the store back as it was before the
    // batch, so memory and file agree. The store is locked to this thread for the batch's life.
    class TBatch {
    public:
        explicit TBatch(TExtIniFile& store);
        ~TBatch();
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;
        void Commit(); // throws EFileError

    private:
        TExtIniFile& store_;
        bool open_ = true;
    };

private:
    struct DiskStamp {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const DiskStamp&) const = default;
    };
    static DiskStamp stampOf(const QString& fileName);

    // The file cut before every line that begins with "[": segment 0 holds the lines before the
    // first such line, every other segment begins with one. A section's body lies inside the
    // segment of its header.
    struct Segment {
        QStringList lines;
        // Built when first needed: the end of the body (first empty line after the header) and
        // the first body line of each key (the text before the line's first "=").
        mutable bool indexed = false;
        mutable qsizetype bodyEnd = 0;
        mutable QHash<QString, qsizetype> keys;
        void index() const;
    };
    struct Snapshot {
        std::vector<Segment> segments;
        QHash<QString, size_t> headers;
    };

    void load();  // throws EFileError
    void save();  // throws EFileError
    void setLines(const QStringList& lines);
    void indexHeaders();
    bool isEmpty() const;
    // The segment of the first header of the section; -1 when there is none.
    qsizetype findHeader(const QString& section) const;
    // The body line of segment seg that holds the key; -1 when none does.
    qsizetype findKey(const Segment& seg, const QString& key) const;
    void changed();  // saves, or marks the batch dirty
    void reloadIfReplaced();

    mutable std::recursive_mutex lock_;
    const QString fileName_;
    std::vector<Segment> segments_;
    QHash<QString, size_t> headers_;  // upper-cased section name -> segment of its first header
    QString lastBoolText_;
    int batchDepth_ = 0;
    bool batchDirty_ = false;
    Snapshot batchStart_;
    const bool autoSave_ = true;
    DiskStamp stamp_;  // the file as this store last read or wrote it
};
