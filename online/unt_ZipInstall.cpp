/*
 * Unpacks a zip package in three passes over the same entry list. The first reads only the
 * directory and refuses the package on the first entry that breaks a rule. The second unpacks into
 * a temporary folder and holds the real data against the recorded sizes. The third renames the
 * finished files to their targets and creates the package's folders. Until the third pass no old
 * file has been touched, so an earlier failure leaves the installed files as they were.
 */
#include "unt_ZipInstall.h"

#include "unt_AppPath.h"
#include "unt_OnlineConfig.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace dv {
namespace {

// The archive is only read, so it is discarded, which closes it without writing anything back.
// Held in a unique_ptr, it is released on every early return.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Stored names are UTF-8 when they decode as such, else the GBK of the machine that packed them.
QString entryName(const char* raw) {
    const QByteArray bytes(raw);
    // Stateless makes a sequence cut off at the end count as an error, so such a name goes to the
    // GBK branch too. Plain ASCII names read the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(bytes);
    if (!utf8.hasError()) return s;
    return TTextFile::FromGbk(bytes);
}

struct Entry {
    zip_uint64_t index;
    QString name;
    bool folder;
    qint64 size;
};

} // namespace

bool TZipInstall::IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith('/')) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c == '\\' || c == ':' || c.unicode() == 0x7F) return false;
    // One closing slash marks a folder and is set aside, so "a/b/" passes, while "a//b" fails on
    // its empty part. Whole parts are compared: ".." is refused, but "..x" is an ordinary name.
    QString body = name;
    if (body.endsWith('/')) body.chop(1);
    if (body.isEmpty()) return false;
    for (const QString& part : body.split('/'))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

bool TZipInstall::Unpack(const QString& zipFile, const QString& folder, QString* error,
                         std::function<void(int)> progress, QStringList* installed, TZipLimits limits) {
    auto failWith = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // Zero or a negative limit selects the configured cap, each of the two on its own.
    const qint64 maxEntry = limits.MaxEntryBytes > 0 ? limits.MaxEntryBytes : TOnlineConfig::MaxUnpackEntryBytes();
    const qint64 maxTotal = limits.MaxTotalBytes > 0 ? limits.MaxTotalBytes : TOnlineConfig::MaxUnpackBytes();

    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &zerr));
    if (!zip) return failWith(QStringLiteral("压缩包无法打开：%1").arg(QFileInfo(zipFile).fileName()));

    // Everything is checked before anything is written.
    QList<Entry> entries;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // ZIP_FL_ENC_RAW gives the name bytes as stored; libzip's own guess at the encoding would
        // get in the way of entryName.
        if (zip_stat_index(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return failWith(QStringLiteral("压缩包已损坏：%1").arg(QFileInfo(zipFile).fileName()));
        const QString name = entryName(st.name);
        if (!IsSafeEntryName(name)) return failWith(QStringLiteral("压缩包中的文件名不安全：%1").arg(name));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip.get(), zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 gives
            // 0xA1FF, octal 120777, a symbolic link. A link could lead later writes out of the
            // target folder.
            const mode_t mode = mode_t(attributes >> 16);
            if (S_ISLNK(mode)) return failWith(QStringLiteral("压缩包中含有链接：%1").arg(name));
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return failWith(QStringLiteral("压缩包中的文件已加密：%1").arg(name));
        const bool isFolder = name.endsWith('/');
        // An entry without a recorded size counts as 0, so any data it turns out to hold is
        // refused during unpacking. A size too large for qint64 becomes negative, which the next
        // test catches.
        const qint64 size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        if (!isFolder && (size < 0 || size > maxEntry))
            return failWith(QStringLiteral("压缩包中的文件过大：%1").arg(name));
        total += size;
        if (total > maxTotal) return failWith(QStringLiteral("压缩包解压后过大。"));
        // The name is judged before Normalize; from here on the normalised form is used for
        // staging, targets and messages.
        entries.append({zip_uint64_t(i), TAppPath::Normalize(name), isFolder, size});
    }

    QDir().mkpath(folder);
    // Placed inside the target folder so that both lie on the same file system, where a rename
    // needs no copying. QTemporaryDir deletes itself with its remaining content on each return.
    QTemporaryDir staging(folder + QStringLiteral("/~unpack-XXXXXX"));
    if (!staging.isValid()) return failWith(QStringLiteral("无法建立解压目录：%1").arg(folder));

    qint64 done = 0;
    std::vector<char> buf(64 * 1024);
    QStringList files;
    for (const Entry& e : entries) {
        const QString staged = staging.path() + '/' + e.name;
        if (e.folder) {
            QDir().mkpath(staged);
            continue;
        }
        // A package may list "a/b.txt" without an entry for "a/", so the parent is created here.
        QDir().mkpath(QFileInfo(staged).absolutePath());
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(zip.get(), e.index, 0));
        if (!in) return failWith(QStringLiteral("压缩包已损坏：%1").arg(e.name));
        QFile out(staged);
        if (!out.open(QIODevice::WriteOnly)) return failWith(QStringLiteral("无法写入文件：%1").arg(e.name));
        qint64 written = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buf.data(), buf.size());
            if (n < 0) return failWith(QStringLiteral("压缩包已损坏：%1").arg(e.name));
            if (n == 0) break;
            written += n;
            // The stored sizes are not trusted.
            if (written > e.size || written > maxEntry)
                return failWith(QStringLiteral("压缩包中的文件过大：%1").arg(e.name));
            if (out.write(buf.data(), n) != n) return failWith(QStringLiteral("无法写入文件：%1").arg(e.name));
            done += n;
            // The guard avoids a division by zero when the recorded sizes add up to 0. With 65536
            // of 262144 bytes done it reports 25.
            if (progress && total > 0) progress(int(done * 100 / total));
        }
        // Too much data was caught in the loop, so a difference here means the entry ended early.
        if (written != e.size) return failWith(QStringLiteral("压缩包已损坏：%1").arg(e.name));
        // Written data may still sit in the buffer; a full disk can show itself only now, and must
        // do so before the old file is replaced.
        if (!out.flush()) return failWith(QStringLiteral("无法写入文件：%1").arg(e.name));
        out.close();
        files << e.name;
    }

    // Into place: each file replaces its old one in one step.
    for (const QString& name : files) {
        const QString target = folder + '/' + name;
        // A file cannot be renamed over a folder, so this case gets its own message.
        if (QFileInfo(target).isDir()) return failWith(QStringLiteral("无法替换文件夹：%1").arg(name));
        QDir().mkpath(QFileInfo(target).absolutePath());
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(staging.path() + '/' + name).constData(),
                                QFile::encodeName(target).constData(), ec);
        if (ec) return failWith(QStringLiteral("无法写入文件：%1").arg(name));
    }
    // Only files were moved, so folders without files would be missing without this step.
    for (const Entry& e : entries)
        if (e.folder) QDir().mkpath(folder + '/' + e.name);
    if (progress) progress(100);
    if (installed) *installed = files;
    return true;
}

} // namespace dv
