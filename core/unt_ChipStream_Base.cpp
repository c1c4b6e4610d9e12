/*
 * Keeps a file of fixed-size bet records behind a small header, with the header's counters
 * mirrored in memory. Opening an existing file reads its records, refuses a malformed one and
 * rebuilds the counters from what was read. Reads and writes pass through helpers that loop until
 * the full size has moved or throw. Replacing the whole content goes to a temporary file beside
 * the target, which is renamed over it, so a failure before the rename leaves the old content in
 * place. Counters changed in memory reach the disk when the header is written, which the
 * destructor also does.
 */
#include "unt_ChipStream_Base.h"

#include "unt_AChipFunc.h"
#include "unt_ShareFunc.h"
#include "unt_WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kRangeText = "投注结果序号超过上限或下限！";
const char* const kEmptyText = "对不起，投注结果为空，请先进行投注操作！";

// 4,194,304 bytes is not a multiple of the 7-byte record, so this block suits plain copying only;
// checked copying uses kScanRecords instead.
constexpr int64_t kCopyBlock = int64_t(4) << 20;
constexpr int64_t kScanRecords = 600000; // about 4 MB of records a block

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Low byte first on any host: 1000 is stored as E8 03 00 00.
void putInt32(uint8_t* p, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}
// Gathers the bytes unsigned, because shifting a high byte into the sign bit of a signed value is
// unsafe. FF FF FF FF comes back as -1, which CheckHeader refuses for a count.
int32_t getInt32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
    return int32_t(u);
}

void encodeHead(const TChipFileHead& h, uint8_t out[kChipHeadSize]) {
    std::memset(out, 0, kChipHeadSize);
    putInt32(out + 0, h.TotalBets);
    putInt32(out + 4, h.RecordCount);
    putInt32(out + 8, h.RecordSize);
    putInt32(out + 12, h.CompoundCount);
    // The reserved bytes are always written as zero.
}
TChipFileHead decodeHead(const uint8_t in[kChipHeadSize]) {
    TChipFileHead h;
    h.TotalBets = getInt32(in + 0);
    h.RecordCount = getInt32(in + 4);
    h.RecordSize = getInt32(in + 8);
    h.CompoundCount = getInt32(in + 12);
    std::memcpy(h.Reserved, in + 16, 16);
    return h;
}

// A negative offset writes at the descriptor's own position and advances it; any other offset uses
// pwrite, which leaves that position alone. The loop continues after short writes. The name serves
// only the error text.
void fullWrite(int fd, int64_t offset, const void* data, int64_t size, const QString& name) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = offset >= 0 ? ::pwrite(fd, p, size_t(size), off_t(offset))
                                      : ::write(fd, p, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EChipFileError(name, QStringLiteral("写入文件失败：%1\r\n%2")
                                     .arg(QDir::toNativeSeparators(name),
                                          QString::fromLocal8Bit(std::strerror(errno))));
        }
        p += n;
        size -= n;
        if (offset >= 0) offset += n;
    }
}

// Reaching the end of the file before size bytes have arrived is an error, so a normal return
// means the buffer is completely filled.
void fullRead(int fd, int64_t offset, void* data, int64_t size, const QString& name) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            throw EChipFileError(name, QStringLiteral("读取文件失败：%1\r\n%2")
                                     .arg(QDir::toNativeSeparators(name),
                                          n == 0 ? QStringLiteral("已到文件末尾")
                                                 : QString::fromLocal8Bit(std::strerror(errno))));
        }
        p += n;
        size -= n;
        offset += n;
    }
}

// Gives -1 when fstat fails; the FileSize method turns that into an exception.
int64_t sizeOfFd(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    return int64_t(st.st_size);
}

// A new file beside the target, removed again unless it is renamed over the target (one left
// by a killed run is removed at the next start).
int createBeside(const QString& target, QString& tempPath) {
    const QFileInfo fi(target);
    QDir().mkpath(fi.absolutePath());
    QByteArray templ = nativePath(dv::TWorkFiles::TempTemplate(target));
    // mkstemp fills in the template in place, so the final name can be read from templ only after
    // this call. It creates the file for the owner alone, hence the wider mode set afterwards.
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) {
        throw EChipFileError(target, QStringLiteral("无法创建文件：%1\r\n%2")
                                 .arg(QDir::toNativeSeparators(target),
                                      QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::fchmod(fd, 0644);
    tempPath = QFile::decodeName(templ);
    return fd;
}

// rename swaps the name in one step, so the target is either the old file or the complete new one.
// On failure the temporary file is removed here.
void renameOver(const QString& from, const QString& to) {
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0) {
        // Taken before unlink, which may overwrite errno.
        const QString err = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(nativePath(from).constData());
        throw EChipFileError(to, QStringLiteral("无法保存文件：%1\r\n%2").arg(QDir::toNativeSeparators(to), err));
    }
}

} // namespace

namespace ChipFileIo {
int CreateBeside(const QString& target, QString& tempPath) { return createBeside(target, tempPath); }
void FullWrite(int fd, int64_t offset, const void* data, int64_t size, const QString& name) {
    fullWrite(fd, offset, data, size, name);
}
void FullRead(int fd, int64_t offset, void* data, int64_t size, const QString& name) {
    fullRead(fd, offset, data, size, name);
}
void RenameOver(const QString& from, const QString& to) { renameOver(from, to); }
int64_t FileSize(int fd) { return sizeOfFd(fd); }
TChipFileHead DecodeHead(const uint8_t raw[kChipHeadSize]) { return decodeHead(raw); }
void EncodeHead(const TChipFileHead& head, uint8_t raw[kChipHeadSize]) { encodeHead(head, raw); }
} // namespace ChipFileIo

// The path is made absolute once, so a later change of the working directory cannot redirect the
// reopening done by Commit.
TChipStreamBase::TChipStreamBase(const QString& fileName)
    : m_FileName(QFileInfo(fileName).absoluteFilePath()) {
    Init();
    Open();
}

TChipStreamBase::~TChipStreamBase() {
    if (m_Fd >= 0) {
        // An exception leaving a destructor would end the program, so a failed header write is
        // swallowed.
        try {
            WriteHeader();
        } catch (const EChipStreamError&) {
            // Nothing to report to at this point; the records are on disk already.
        }
    }
    CloseFile();
}

void TChipStreamBase::Init() {
    TotalBets = 0;
    RecordCount = 0;
    RecordSize = kChipRecordSize;
    CompoundCount = 0;
}

void TChipStreamBase::Open() {
    const QByteArray path = nativePath(m_FileName);
    m_Fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    // Only a missing file is created; any other failure, such as denied permission, keeps its
    // errno for the message below.
    if (m_Fd < 0 && errno == ENOENT) m_Fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_Fd < 0) {
        throw EChipFileError(m_FileName, QStringLiteral("无法打开文件：%1\r\n%2")
                                 .arg(QDir::toNativeSeparators(m_FileName),
                                      QString::fromLocal8Bit(std::strerror(errno))));
    }
    const int64_t size = sizeOfFd(m_Fd);
    if (size <= 0) {
        // New (or empty) file: a fresh header.
        Init();
        try {
            WriteHeader();
            Truncate(kChipHeadSize);
        } catch (...) {
            // Open runs in the constructor, and an object whose constructor throws gets no
            // destructor call, so the descriptor has to be closed here.
            CloseFile();
            throw;
        }
        m_Position = kChipHeadSize;
        return;
    }
    uint8_t raw[kChipHeadSize] = {};
    if (size >= kChipHeadSize) fullRead(m_Fd, 0, raw, kChipHeadSize, m_FileName);
    const TChipFileHead head = decodeHead(raw);
    QString bad = size < kChipHeadSize ? QStringLiteral("文件长度不足") : CheckHeader(head, size);
    TChipFileHead counted = head;
    if (bad.isEmpty()) {
        // The counts are the records' own: a header may say anything.
        try {
            TRecordTally tally;
            // Sized for the smaller of one block and the whole file, but at least one record: 250
            // records need 1,750 bytes.
            std::vector<uint8_t> buf(size_t(std::min<int64_t>(kScanRecords, std::max<int32_t>(head.RecordCount, 1))) * kChipRecordSize);
            // 1,500,000 records are read as 600,000, 600,000 and 300,000; a bad record stops the
            // loop after its block.
            for (int64_t first = 0; first < head.RecordCount && bad.isEmpty();) {
                const int64_t n = std::min<int64_t>(kScanRecords, head.RecordCount - first);
                fullRead(m_Fd, kChipHeadSize + first * kChipRecordSize, buf.data(), n * kChipRecordSize, m_FileName);
                if (!tally.Add(buf.data(), n)) bad = tally.BadText();
                first += n;
            }
            tally.Into(counted);
        } catch (...) {
            CloseFile();
            throw;
        }
    }
    if (!bad.isEmpty()) {
        CloseFile();
        throw EChipFormatError(QStringLiteral("文件格式错误或文件已损坏：%1\r\n%2")
                                   .arg(QDir::toNativeSeparators(m_FileName), bad));
    }
    // The recounted values are held in memory only; the header on disk keeps its old ones until
    // the next WriteHeader.
    SetHead(counted);
    m_Position = kChipHeadSize;
}

bool TChipStreamBase::TRecordTally::Add(const uint8_t* records, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        uint64_t m = 0;
        // Seven bytes go into a zeroed 64-bit value, so the eighth byte stays 0 and nothing of the
        // next record leaks in.
        std::memcpy(&m, records + i * kChipRecordSize, kChipRecordSize);
        if (m & kNoNumberBits) {
            // Records covers only the earlier calls, so this index counts from the start of the
            // file: after 600,000 records, i = 4 gives 600004, and BadText reports 600005.
            BadIndex = Records + i;
            return false;
        }
        const int32_t bets = TAChipFunc::GetChipCount(m);
        Bets += bets;
        // A record that is not one bet (a compound, or fewer than five front numbers) needs the
        // split before bets are judged.
        Compounds += bets != 1;
    }
    Records += count;
    return true;
}

QString TChipStreamBase::TRecordTally::BadText() const {
    return QStringLiteral("第 %1 条记录含有不存在的号码").arg(BadIndex + 1);
}

// RecordCount is left alone, since CheckHeader has already matched it with the file length. With 8
// compounds tallied, a header value of 3 stays 3 and 0 becomes 8; with none tallied, 3 becomes 0.
void TChipStreamBase::TRecordTally::Into(TChipFileHead& head) const {
    StoreCounter(head.TotalBets, Bets);
    // Callers only ask whether it is above 0: a value that answers that rightly stays as it is.
    if ((head.CompoundCount > 0) != (Compounds > 0)) StoreCounter(head.CompoundCount, Compounds);
}

void TChipStreamBase::CloseFile() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
}

// An empty result means the header is acceptable.
QString TChipStreamBase::CheckHeader(const TChipFileHead& head, int64_t fileSize) {
    if (head.RecordSize != kChipRecordSize) return QStringLiteral("记录长度不是 7 字节");
    if (head.TotalBets < 0 || head.RecordCount < 0 || head.CompoundCount < 0)
        return QStringLiteral("文件头的计数为负数");
    // Widened before multiplying, as 400,000,000 records take 2,800,000,000 bytes, more than 32
    // signed bits hold. The length must match exactly, so a partial record at the end is refused
    // too.
    if (fileSize != kChipHeadSize + int64_t(head.RecordCount) * kChipRecordSize)
        return QStringLiteral("记录数与文件长度不符");
    return {};
}

// The counters have 32 bits on disk, so larger totals saturate: 3,000,000,000 is stored as
// 2,147,483,647, and a negative value as 0.
void TChipStreamBase::StoreCounter(int32_t& counter, int64_t value) {
    counter = int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
}

TChipFileHead TChipStreamBase::Head() const {
    TChipFileHead h;
    h.TotalBets = TotalBets;
    h.RecordCount = RecordCount;
    h.RecordSize = RecordSize;
    h.CompoundCount = CompoundCount;
    return h;
}

void TChipStreamBase::SetHead(const TChipFileHead& head) {
    TotalBets = head.TotalBets;
    RecordCount = head.RecordCount;
    RecordSize = kChipRecordSize;
    CompoundCount = head.CompoundCount;
}

QString TChipStreamBase::ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

void TChipStreamBase::WriteHeader() {
    uint8_t raw[kChipHeadSize];
    TChipFileHead h = Head();
    h.RecordSize = kChipRecordSize;
    encodeHead(h, raw);
    fullWrite(m_Fd, 0, raw, kChipHeadSize, m_FileName);
}

// An index equal to RecordCount is allowed and means the end of the records, where the next one
// would go. Only m_Position changes, not the descriptor's offset.
void TChipStreamBase::SeekChip(int64_t i) {
    if (i < 0 || i > RecordCount) throw ERangeError(QString::fromUtf8(kRangeText));
    m_Position = kChipHeadSize + i * kChipRecordSize;
}

// Derives the count from the file length, dropping an incomplete tail: 26 bytes after the header
// give 3 records. The bet counters and the header on disk are not updated.
int TChipStreamBase::RecountChips() {
    const int64_t size = FileSize();
    StoreCounter(RecordCount, size > kChipHeadSize ? (size - kChipHeadSize) / kChipRecordSize : 0);
    return RecordCount;
}

void TChipStreamBase::Clear() {
    // Comes first so that a failed truncation throws while the counters still describe the old
    // content. WriteHeader then takes the zeroed members and makes the file header-sized again.
    Truncate(0);
    TotalBets = 0;
    RecordCount = 0;
    CompoundCount = 0;
    RecordSize = kChipRecordSize;
    WriteHeader();
    m_Position = kChipHeadSize;
}

int TChipStreamBase::GetPageCount() const {
    // Rounds up: 2001 records make 3 pages, and an empty stream has 0.
    return int((int64_t(RecordCount) + kChipPageSize - 1) / kChipPageSize);
}

bool TChipStreamBase::HasChips(bool ask) {
    // Judged by bets, not by records, so it relies on TotalBets being current.
    if (TotalBets > 0) return true;
    if (ask) TShareFunc::ShowWarningBox(QString::fromUtf8(kEmptyText));
    return false;
}

int64_t TChipStreamBase::FileSize() const {
    const int64_t s = sizeOfFd(m_Fd);
    if (s < 0) throw EChipFileError(m_FileName, QStringLiteral("读取文件失败：%1").arg(QDir::toNativeSeparators(m_FileName)));
    return s;
}

// Uses pread, which leaves the shared file offset alone, so concurrent readers do not disturb each
// other.
void TChipStreamBase::ReadAt(int64_t offset, void* data, int64_t size) const {
    if (size > 0) fullRead(m_Fd, offset, data, size, m_FileName);
}

void TChipStreamBase::WriteAt(int64_t offset, const void* data, int64_t size) {
    if (size > 0) fullWrite(m_Fd, offset, data, size, m_FileName);
}

void TChipStreamBase::Truncate(int64_t size) {
    while (::ftruncate(m_Fd, off_t(size)) != 0) {
        if (errno == EINTR) continue;
        throw EChipFileError(m_FileName, QStringLiteral("写入文件失败：%1\r\n%2")
                                 .arg(QDir::toNativeSeparators(m_FileName), ErrnoText()));
    }
}

// ---- replacement of the whole file ----

TChipStreamBase::TReplacement::TReplacement(TChipStreamBase& stream) : m_Stream(stream) {
    m_Fd = createBeside(stream.m_FileName, m_Path);
    // Room for the header; it is written by Commit.
    try {
        // Written at the descriptor's own position, which moves it past the header so that each
        // later Write appends records.
        const uint8_t zero[kChipHeadSize] = {};
        fullWrite(m_Fd, -1, zero, kChipHeadSize, m_Path);
    } catch (...) {
        Discard();
        throw;
    }
}

// After a successful Commit both the descriptor and the path are cleared and this does nothing;
// otherwise it deletes the temporary file.
TChipStreamBase::TReplacement::~TReplacement() { Discard(); }

void TChipStreamBase::TReplacement::Write(const void* data, int64_t size) {
    // Without a descriptor, as after Commit or Discard, writing is refused.
    if (m_Fd < 0) throw EChipFileError(m_Path, QStringLiteral("写入文件失败：%1").arg(QDir::toNativeSeparators(m_Path)));
    fullWrite(m_Fd, -1, data, size, m_Stream.m_FileName);
    m_Written += size;
}

// The caller's counts are taken as given and not compared with the bytes written, so head must
// describe exactly the records passed to Write.
void TChipStreamBase::TReplacement::Commit(const TChipFileHead& head) {
    // Called while the old file is still in place; if it throws, the stream is unchanged.
    if (m_Stream.BeforeReplace) m_Stream.BeforeReplace();
    TChipFileHead h = head;
    h.RecordSize = kChipRecordSize;
    uint8_t raw[kChipHeadSize];
    encodeHead(h, raw);
    fullWrite(m_Fd, 0, raw, kChipHeadSize, m_Stream.m_FileName);
    ::close(m_Fd);
    // Cleared at once, so that Discard cannot close a number the system has since given to another
    // file.
    m_Fd = -1;
    renameOver(m_Path, m_Stream.m_FileName);
    // The temporary name no longer exists after the rename, so Discard must not try to delete it.
    m_Path.clear();
    // The old file is gone; continue on the new one.
    m_Stream.CloseFile();
    const QByteArray path = nativePath(m_Stream.m_FileName);
    // The old descriptor would still refer to the replaced file, not to the one now under this
    // name.
    m_Stream.m_Fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_Stream.m_Fd < 0) {
        throw EChipFileError(m_Stream.m_FileName, QStringLiteral("无法打开文件：%1\r\n%2")
                                 .arg(QDir::toNativeSeparators(m_Stream.m_FileName), ErrnoText()));
    }
    m_Stream.SetHead(h);
    m_Stream.m_Position = kChipHeadSize;
}

void TChipStreamBase::TReplacement::Discard() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    if (!m_Path.isEmpty()) ::unlink(nativePath(m_Path).constData());
    m_Path.clear();
}

void TChipStreamBase::CopyFromFile(const QString& fileName) { ReplaceFromFile(fileName, false); }

void TChipStreamBase::LoadCheckedFile(const QString& fileName) { ReplaceFromFile(fileName, true); }

// This stream changes only in the final Commit. An exception before that unwinds through
// TReplacement, which deletes its temporary file, and Closer, which closes the source.
void TChipStreamBase::ReplaceFromFile(const QString& fileName, bool checked) {
    const int src = ::open(nativePath(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (src < 0) {
        throw EChipFileError(fileName, QStringLiteral("无法打开文件：%1\r\n%2")
                                 .arg(QDir::toNativeSeparators(fileName), ErrnoText()));
    }
    struct Closer { int fd; ~Closer() { ::close(fd); } } closer{src};
    const int64_t size = sizeOfFd(src);
    uint8_t raw[kChipHeadSize] = {};
    if (size >= kChipHeadSize) fullRead(src, 0, raw, kChipHeadSize, fileName);
    TChipFileHead head = decodeHead(raw);
    auto refuse = [&](const QString& why) {
        throw EChipFormatError(QStringLiteral("文件格式错误或文件已损坏：%1\r\n%2").arg(QDir::toNativeSeparators(fileName), why));
    };
    if (checked) {
        const QString bad = size < kChipHeadSize ? QStringLiteral("文件长度不足") : CheckHeader(head, size);
        if (!bad.isEmpty()) refuse(bad);
    }
    // Created after the header check, so a file refused for its header leaves no temporary file to
    // remove.
    TReplacement out(*this);
    // Whole records a block, so that each block can be checked as it passes.
    const int64_t block = checked ? kScanRecords * kChipRecordSize : kCopyBlock;
    // The buffer is either a full block or larger than what remains after the header, so in
    // checked mode each read holds whole records.
    std::vector<char> buf(size_t(std::min<int64_t>(block, std::max<int64_t>(size, 1))));
    TRecordTally tally;
    for (int64_t off = kChipHeadSize; off < size;) {
        const int64_t n = std::min<int64_t>(int64_t(buf.size()), size - off);
        fullRead(src, off, buf.data(), n, fileName);
        if (checked && !tally.Add(reinterpret_cast<const uint8_t*>(buf.data()), n / kChipRecordSize)) refuse(tally.BadText());
        out.Write(buf.data(), n);
        off += n;
    }
    // Without checking, the source's header counts are carried over as they stand.
    if (checked) tally.Into(head);
    out.Commit(head);
}

// Copies the bytes on disk, header included, so counters changed only in memory must be written
// with WriteHeader first.
void TChipStreamBase::CopyToFile(const QString& fileName, bool syncToDisk) const {
    QString temp;
    const int dst = createBeside(fileName, temp);
    try {
        const int64_t size = FileSize();
        std::vector<char> buf(size_t(std::min<int64_t>(kCopyBlock, std::max<int64_t>(size, 1))));
        for (int64_t off = 0; off < size;) {
            const int64_t n = std::min<int64_t>(int64_t(buf.size()), size - off);
            fullRead(m_Fd, off, buf.data(), n, m_FileName);
            fullWrite(dst, -1, buf.data(), n, fileName);
            off += n;
        }
        // Forces the data to disk before the rename, so that the final name does not come to stand
        // for content not yet stored.
        if (syncToDisk && ::fsync(dst) != 0) {
            throw EChipFileError(fileName, QStringLiteral("写入文件失败：%1\r\n%2")
                                     .arg(QDir::toNativeSeparators(fileName), ErrnoText()));
        }
        ::close(dst);
    } catch (...) {
        ::close(dst);
        ::unlink(nativePath(temp).constData());
        // The rename has not been reached, so an existing fileName is untouched.
        throw;
    }
    // Outside the try block because the descriptor is already closed, and renameOver removes the
    // temporary file itself on failure.
    renameOver(temp, fileName);
}
