#pragma once
// Bet stream file: a 32-byte header followed by 7-byte TBinChipF records. The header lives in
// memory while the stream is open; the records live only in the file.
#include "unt_CurLotDef.h"
#include "unt_FileError.h"

#include <QString>
#include <functional>
#include <cstdint>
#include <stdexcept>

// On-disk header, little-endian, 32 bytes.
struct TChipFileHead {
    int32_t TotalBets = 0;      // single bets all records stand for
    int32_t RecordCount = 0;    // records in the file
    int32_t RecordSize = 7;     // bytes per record, always 7
    int32_t CompoundCount = 0;  // > 0 when records hold compound bets
    uint8_t Reserved[16] = {};
};
static_assert(sizeof(TChipFileHead) == 32);

constexpr int kChipHeadSize = 32;
constexpr int kChipRecordSize = 7;
constexpr int kChipPageSize = 1000;

// Failures of bet streams; Message() is the text shown to the user. File trouble raises
// EChipFileError (an EFileError), bet texts that do not read raise the codec's EConvertError.
class EChipStreamError : public std::runtime_error {
public:
    explicit EChipStreamError(const QString& message)
        : std::runtime_error(message.toStdString()), m_Message(message) {}
    const QString& Message() const { return m_Message; }

private:
    QString m_Message;
};
// A record index outside the stream ("投注结果序号超过上限或下限！").
class ERangeError : public EChipStreamError {
public:
    using EChipStreamError::EChipStreamError;
};
// The file could not be opened, read or written.
class EChipFileError : public EFileError {
public:
    using EFileError::EFileError;
};
// The file is not a bet stream (bad header or size).
class EChipFormatError : public EChipStreamError {
public:
    using EChipStreamError::EChipStreamError;
};

// Whole-block file access of bet stream files (failures raise EChipFileError naming the file).
namespace ChipFileIo {
// A new file beside the target (mode 0644); it is the caller's to rename or remove.
int CreateBeside(const QString& target, QString& tempPath);
// offset < 0: at the file position.
void FullWrite(int fd, int64_t offset, const void* data, int64_t size, const QString& name);
void FullRead(int fd, int64_t offset, void* data, int64_t size, const QString& name);
// Renames over the target; on failure the source is removed.
void RenameOver(const QString& from, const QString& to);
int64_t FileSize(int fd);
TChipFileHead DecodeHead(const uint8_t raw[kChipHeadSize]);
void EncodeHead(const TChipFileHead& head, uint8_t raw[kChipHeadSize]);
} // namespace ChipFileIo

class TChipStreamBase {
public:
    // Opens the file read-write and reads its header; a missing or empty file becomes a new
    // stream with a fresh header. A file that is not a bet stream (also one whose records hold
    // numbers the game does not have) raises EChipFormatError; the counts are checked against
    // the records as LoadCheckedFile does.
    explicit TChipStreamBase(const QString& fileName);
    // Writes the header and closes the file.
    virtual ~TChipStreamBase();
    TChipStreamBase(const TChipStreamBase&) = delete;
    TChipStreamBase& operator=(const TChipStreamBase&) = delete;

    // Run once a new content is complete, just before it replaces the file (while the old
    // content is still there): the place for an undo snapshot of a change that may still fail.
    std::function<void()> BeforeReplace;

    // The header counters (the truth while the stream is open; WriteHeader stores them).
    int32_t TotalBets = 0;
    int32_t RecordCount = 0;
    int32_t RecordSize = kChipRecordSize;
    int32_t CompoundCount = 0;

    virtual void Init();

    const QString& FileName() const { return m_FileName; }
    TChipFileHead Head() const;

    void WriteHeader();
    // Positions at record i (i may equal RecordCount); outside raises ERangeError.
    void SeekChip(int64_t i);
    int64_t Position() const { return m_Position; }
    // RecordCount from the file size.
    int RecountChips();
    // Empties the file and zeroes the counters; the stream is left at offset 32.
    void Clear();
    // Pages of 1000 records, rounded up.
    int GetPageCount() const;
    // TotalBets > 0; when empty and ask is set, warns the user.
    bool HasChips(bool ask);

    // Checks a header against the size of the file it came from; empty text when sound.
    static QString CheckHeader(const TChipFileHead& head, int64_t fileSize);
    // Bits of a record that stand for no number of the game (front 36-40, back 13-16).
    static constexpr uint64_t kNoNumberBits = ~(kFrontMaskBits | kBackMaskBits) & ((uint64_t(1) << 56) - 1);
    static void StoreCounter(int32_t& counter, int64_t value);

    // Low-level file access (whole blocks, no per-record system call).
    int64_t FileSize() const;
    void ReadAt(int64_t offset, void* data, int64_t size) const;
    void WriteAt(int64_t offset, const void* data, int64_t size);
    void Truncate(int64_t size);

    // Builds a replacement of the whole file beside it; Commit renames it over the stream's
    // file and takes its header, so a failure on the way leaves the stream as it was.
    class TReplacement {
    public:
        explicit TReplacement(TChipStreamBase& stream);
        ~TReplacement(); // discards the new file when not committed
        TReplacement(const TReplacement&) = delete;
        TReplacement& operator=(const TReplacement&) = delete;
        void Write(const void* data, int64_t size);
        int64_t Written() const { return m_Written; }
        void Commit(const TChipFileHead& head);
        void Discard();

    private:
        TChipStreamBase& m_Stream;
        QString m_Path;
        int m_Fd = -1;
        int64_t m_Written = 0;
    };

    // Replaces the stream's file by a byte copy of another file (no header check).
    void CopyFromFile(const QString& fileName);
    // The same for a bet stream file from outside: its header and every record are checked
    // on the way (a record with bits of numbers the game does not have is a format error); the
    // bet count is the records' own, and so is the compound count when the header's says
    // wrongly whether compound records exist. A file that fails leaves the stream as it was.
    void LoadCheckedFile(const QString& fileName);
    // Writes a byte copy of the stream's file to fileName through a temporary file.
    void CopyToFile(const QString& fileName, bool syncToDisk) const;

protected:
    // Counts the records of a block into the head; false (with the record's index) at a
    // record holding bits of no number.
    struct TRecordTally {
        int64_t Bets = 0, Compounds = 0, Records = 0, BadIndex = -1;
        bool Add(const uint8_t* records, int64_t count);
        QString BadText() const;
        void Into(TChipFileHead& head) const;
    };
    void ReplaceFromFile(const QString& fileName, bool checked);
    void SetHead(const TChipFileHead& head);
    static QString ErrnoText();

private:
    void Open();
    void CloseFile();

    QString m_FileName;
    int m_Fd = -1;
    int64_t m_Position = kChipHeadSize;
};
