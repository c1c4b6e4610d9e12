// The download dialog: transfers with progress and cancel, failures, unpacking of packages.
#include "dv_online_fixture.h"

#include "TfrmDownLoad.h"
#include "unt_ZipInstall.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <sys/stat.h>
#include <zip.h>

using namespace dv;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

// Names and data are raw bytes, so an entry can carry a GBK name or an odd path into the archive
// just as the test spells it. With link set, the data is the path the link points to.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool link = false;
};

// A package written with libzip, names stored as given.
QByteArray makeZip(const QList<ZipEntry>& entries) {
    const QString path = dvtest::programFolder() + "/work/~make.zip";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const ZipEntry& e : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip keeps the pointer and
        // reads the bytes in zip_close. The entries must therefore stay alive and unchanged until
        // then.
        zip_source_t* src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t idx = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
        EXPECT_GE(idx, 0) << e.name.constData() << " " << zip_strerror(z);
        // The upper 16 bits of a Unix entry's external attributes are its file mode. S_IFLNK |
        // 0777 is 0xA1FF, so the stored value is 0xA1FF0000 and the entry reads as a symbolic
        // link.
        if (e.link) zip_file_set_external_attributes(z, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    // The archive is written here, not while entries are added, so the file can be read back only
    // after this call.
    EXPECT_EQ(zip_close(z), 0);
    const QByteArray bytes = dv::TTextFile::ReadBytes(path);
    QFile::remove(path);
    return bytes;
}

// DownloadFile is static and hands out no window, so the tests find it among the top-level
// widgets. A hidden dialog does not count, which makes a null result the proof that the window has
// gone.
TfrmDownLoad* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfrmDownLoad*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class DownLoad : public dvtest::OnlineTest {
protected:
    // Removes what an earlier test unpacked; otherwise the checks that a file is absent, or has
    // arrived, could be decided by leftovers.
    void SetUp() override {
        OnlineTest::SetUp();
        QDir(TAppPath::Resolve("matrix")).removeRecursively();
    }
    static QString inProgram(const QString& rel) { return TAppPath::Resolve(rel); }
};

} // namespace

TEST_F(DownLoad, WindowShowsTheTransferAndTheFileArrivesWhole) {
    TestServer srv;
    const QByteArray payload(200000, 'm');
    HttpAnswer file = HttpAnswer::Text(payload);
    // 200000 bytes in pieces of 20000 make ten pieces, 30 ms apart. The transfer lasts roughly 300
    // ms, long enough for the 40 ms probe to see the bar several times.
    file.chunkBytes = 20000;
    file.chunkDelayMs = 30;
    srv.on("/Down/dazezo/big.dat", file);
    const QString target = workFile("big.dat");

    int maxSeen = 0, valueSeen = 0;
    QString picture;
    QTimer probe;
    probe.setInterval(40);
    // The test is stuck inside DownloadFile while the window is open, so it can look at the window
    // just from this timer. The timer fires because the transfer keeps handling events, and the
    // highest values are kept for the checks afterwards.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (TfrmDownLoad* d = shownDialog()) {
            maxSeen = std::max(maxSeen, d->ProgressBar1->maximum());
            valueSeen = std::max(valueSeen, d->ProgressBar1->value());
            // One picture is enough, and it waits for a value above zero so that it shows a bar in
            // motion.
            if (picture.isEmpty() && d->ProgressBar1->value() > 0) picture = dvtest::grabToPng(d, "frmDownLoad");
        }
    });
    probe.start();
    dvtest::ScriptedModal modal;
    EXPECT_TRUE(TfrmDownLoad::DownloadFile(srv.root() + "Down/dazezo/big.dat", target, true, true, false));
    probe.stop();
    EXPECT_EQ(readAll(target), payload);
    // The bar counts bytes: its maximum is the full 200000, not 100 percent.
    EXPECT_EQ(maxSeen, payload.size());
    EXPECT_GT(valueSeen, 0);
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_TRUE(modal.texts().isEmpty());
    EXPECT_TRUE(dvtest::hasContent(picture, 50));

    const auto seen = srv.requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(seen[0].header("Accept"), "text/html, */*");
    EXPECT_EQ(seen[0].header("Referer"), "http://www.dedivantiro.example/");
}

// Three kinds of failure run with reporting on and off, six rounds in all. In each the file
// already at the target must survive, so received data may not replace it before the transfer has
// succeeded.
TEST_F(DownLoad, FailuresKeepTheOldFileAndSayWhyWhenAsked) {
    TestServer srv;
    HttpAnswer cut = HttpAnswer::Text(QByteArray(5000, 'c'));
    // The connection ends after 2000 of the 5000 bytes. A short body has to count as a failure
    // even though the answer began well.
    cut.dropAfterBytes = 2000;
    srv.on("/cut", cut);
    srv.on("/missing", HttpAnswer::Text("<html>not here</html>", 404));
    const QString target = workFile("keep.dat");
    for (const QString& url : {srv.root() + "cut", srv.root() + "missing", TestServer::deadRoot() + "x"}) {
        for (bool report : {true, false}) {
            // Written anew in each round, so a round that damaged the file cannot hide behind, or
            // spoil, the next one.
            dv::TTextFile::WriteBytes(target, "previous");
            dvtest::ScriptedModal modal;
            EXPECT_FALSE(TfrmDownLoad::DownloadFile(url, target, report, report, false)) << url.toStdString();
            EXPECT_EQ(readAll(target), "previous") << url.toStdString();
            // With reporting there is exactly one box, with the same text for a cut, a 404 and a
            // dead server; without it there is none.
            EXPECT_EQ(modal.texts(), report ? QStringList{TDownFile::NetFailText()} : QStringList()) << url.toStdString();
            if (report) { EXPECT_EQ(modal.requests().at(0).kind, ModalKind::Info); }
        }
    }
    // A fresh target is not left behind half-written.
    const QString fresh = workFile("fresh.dat");
    EXPECT_FALSE(TfrmDownLoad::DownloadFile(srv.root() + "cut", fresh, false, false, false));
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(DownLoad, CancelAbortsTheTransfer) {
    TestServer srv;
    HttpAnswer slow = HttpAnswer::Text(QByteArray(100000, 's'));
    // 100 pieces at 100 ms each would take about ten seconds. The click comes after 250 ms, so
    // returning within 1500 ms shows that the cancel ended the transfer and not the end of the
    // data.
    slow.chunkBytes = 1000;
    slow.chunkDelayMs = 100;
    srv.on("/slow.zip", slow);
    const QString target = workFile("slow.zip");
    dv::TTextFile::WriteBytes(target, "previous");
    // Must be armed before the blocking call, which then delivers it from its own event handling.
    // If no window is up, nothing is clicked and the time limit below fails.
    QTimer::singleShot(250, [] {
        if (TfrmDownLoad* d = shownDialog()) d->btnCancel->click();
    });
    dvtest::ScriptedModal modal;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(TfrmDownLoad::DownloadFile(srv.root() + "slow.zip", target, true, true, true));
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_TRUE(modal.texts().isEmpty());  // the user's own cancel is not an error
    EXPECT_EQ(readAll(target), "previous");
    EXPECT_EQ(shownDialog(), nullptr);
}

TEST_F(DownLoad, PackagesUnpackIntoTheProgramFolderOnlyWithTheWindow) {
    TestServer srv;
    // The entry name is stored in GBK bytes, while the file is later looked up by its Unicode
    // name. Unpacking has to convert between the two.
    const QByteArray gbkName = gbk(QStringLiteral("Matrix/说明.txt"));
    srv.on("/Down/dazezo/Matrix.zip", HttpAnswer::Text(makeZip({{"Matrix/", ""},
                                                               {"Matrix/7-5-4.mtx", "01 02 03 04 05"},
                                                               {gbkName, gbk(QStringLiteral("缩水矩阵"))},
                                                               {"Matrix/sub/deep.mtx", "deep"}})));
    // The package says "Matrix" and the tests look under "matrix": the entries must end up in the
    // folder the program resolves, whatever the case of the stored name.
    const QString package = inProgram("Matrix.zip");
    dvtest::ScriptedModal modal;
    // Without the window nothing is unpacked.
    EXPECT_TRUE(TfrmDownLoad::DownloadFile(srv.root() + "Down/dazezo/Matrix.zip", package, true, false, true));
    EXPECT_TRUE(QFileInfo::exists(package));
    EXPECT_FALSE(QFileInfo::exists(inProgram("matrix/7-5-4.mtx")));

    QDir().mkpath(inProgram("matrix"));
    // An older file of the same name stands in the way, so the second run also proves that
    // unpacking replaces existing files.
    dv::TTextFile::WriteBytes(inProgram("matrix/7-5-4.mtx"), "old matrix");
    EXPECT_TRUE(TfrmDownLoad::DownloadFile(srv.root() + "Down/dazezo/Matrix.zip", package, true, true, true));
    EXPECT_EQ(readAll(inProgram("matrix/7-5-4.mtx")), "01 02 03 04 05");
    EXPECT_EQ(readAll(inProgram(QStringLiteral("matrix/说明.txt"))), gbk(QStringLiteral("缩水矩阵")));
    EXPECT_EQ(readAll(inProgram("matrix/sub/deep.mtx")), "deep");
    EXPECT_TRUE(modal.texts().isEmpty());
    // No staging folder stays behind.
    EXPECT_TRUE(QDir(dvtest::programFolder()).entryList({"~unpack-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(DownLoad, PackagesWithAnUnsafeEntryAreRefusedWhole) {
    // One refused package: the entries added to a good one, the text the error has to contain, and
    // the size limits to unpack with.
    struct Case { QList<ZipEntry> bad; const char* named; TZipLimits limits; };
    // The first rows try names that leave the target folder or are not plain relative paths:
    // parent steps, absolute paths, a backslash, a drive letter, a "." part, and a link. The last
    // two try the limits. With {100, 1000} a single entry of 101 bytes is over the first number.
    // With {100, 100} two entries of 60 each pass it, but together make 120 and exceed the second,
    // which is for the whole package.
    const Case cases[] = {
        {{{"../evil.txt", "x"}}, "../evil.txt", {}},
        {{{"/tmp/evil.txt", "x"}}, "/tmp/evil.txt", {}},
        {{{"matrix\\evil.txt", "x"}}, "matrix\\evil.txt", {}},
        {{{"C:/evil.txt", "x"}}, "C:/evil.txt", {}},
        {{{"matrix/../../evil.txt", "x"}}, "matrix/../../evil.txt", {}},
        {{{"matrix/./x.txt", "x"}}, "matrix/./x.txt", {}},
        {{{"matrix/link", "/etc/passwd", true}}, "matrix/link", {}},
        {{{"matrix/huge.mtx", QByteArray(101, 'h')}}, "matrix/huge.mtx", {100, 1000}},
        {{{"matrix/a.mtx", QByteArray(60, 'a')}, {"matrix/b.mtx", QByteArray(60, 'b')}}, "", {100, 100}},
    };
    const QString package = workFile("bad.zip");
    for (const Case& c : cases) {
        // The good entry comes first in the archive. If it were written before the bad one was
        // noticed, the check for matrix/good.txt would find it.
        QList<ZipEntry> entries = {{"matrix/good.txt", "good"}};
        entries += c.bad;
        dv::TTextFile::WriteBytes(package, makeZip(entries));
        QString error;
        EXPECT_FALSE(TZipInstall::Unpack(package, dvtest::programFolder(), &error, {}, nullptr, c.limits)) << c.named;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(inProgram("matrix/good.txt"))) << c.named;
        // Looks at the places outside the program folder where the parent-step and absolute names
        // would have landed.
        EXPECT_FALSE(QFileInfo::exists(dvtest::programFolder() + "/../evil.txt"));
        EXPECT_FALSE(QFileInfo::exists("/tmp/evil.txt"));
    }
    // Not a package at all.
    dv::TTextFile::WriteBytes(package, "PK this is not a zip");
    QString error;
    EXPECT_FALSE(TZipInstall::Unpack(package, dvtest::programFolder(), &error));
    EXPECT_FALSE(error.isEmpty());

    // Through the dialog: its own message, not the network's, and the package is gone.
    TestServer srv;
    srv.on("/Down/dazezo/Matrix.zip", HttpAnswer::Text(makeZip({{"matrix/good.txt", "good"}, {"../evil.txt", "x"}})));
    dvtest::ScriptedModal modal;
    const QString target = inProgram("Matrix.zip");
    EXPECT_FALSE(TfrmDownLoad::DownloadFile(srv.root() + "Down/dazezo/Matrix.zip", target, true, true, true));
    ASSERT_EQ(modal.texts().size(), 1);
    // With no detail given, UnzipFailText yields the fixed beginning of the message. The box must
    // start with it and then name the offending entry.
    EXPECT_TRUE(modal.texts().at(0).startsWith(TfrmDownLoad::UnzipFailText(QString())));
    EXPECT_TRUE(modal.texts().at(0).contains("../evil.txt"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(inProgram("matrix/good.txt")));
}

TEST_F(DownLoad, TextAndLastModifiedOfAPage) {
    TestServer srv;
    HttpAnswer page = HttpAnswer::Text(gbk(QStringLiteral("[e]没有数据")));
    page.headers = {{"Last-Modified", "Tue, 02 Jan 2024 10:20:30 GMT"}};
    srv.on("/data/slt/Update.asp", page);
    srv.on("/gone.htm", HttpAnswer::Text("gone", 404));
    // The route was registered without a query, so the request with LotID still reaches it. The
    // GBK body comes back as decoded text.
    EXPECT_EQ(TfrmDownLoad::DownloadText(srv.root() + "data/slt/Update.asp?LotID=89"), QStringLiteral("[e]没有数据"));
    EXPECT_EQ(TfrmDownLoad::DownloadText(srv.root() + "gone.htm"), QString());
    // The header's GMT time must stay UTC. Read as local time, 10:20:30 would be another instant
    // on a machine in another zone.
    EXPECT_EQ(TfrmDownLoad::GetLastModified(srv.root() + "data/slt/Update.asp"),
              QDateTime(QDate(2024, 1, 2), QTime(10, 20, 30), Qt::UTC));
    // Failure is told by an invalid date, both for a 404 and for a server that cannot be reached.
    EXPECT_FALSE(TfrmDownLoad::GetLastModified(srv.root() + "gone.htm").isValid());
    EXPECT_FALSE(TfrmDownLoad::GetLastModified(TestServer::deadRoot() + "x.htm").isValid());
    // Nothing of this leaves a work file.
    EXPECT_FALSE(QFileInfo::exists(inProgram("~temp.tmp")));
}

TEST_F(DownLoad, AListCountsWhatArrivedAndReportsOnce) {
    TestServer srv;
    srv.on("/1.sql", HttpAnswer::Text("one"));
    // The 500 answer has a body, which must be neither saved nor counted. It stands in the middle
    // to show that the list goes on after a failure.
    srv.on("/2.sql", HttpAnswer::Text("two", 500));
    srv.on("/3.sql", HttpAnswer::Text("three"));
    const QStringList files = {workFile("1.sql"), workFile("2.sql"), workFile("3.sql")};
    QProgressBar bar;
    bar.setRange(0, 3);
    dvtest::ScriptedModal modal;
    EXPECT_EQ(TfrmDownLoad::DownloadFiles({srv.root() + "1.sql", srv.root() + "2.sql", srv.root() + "3.sql"}, files,
                                          true, false, &bar),
              2);
    // The bar moves for each file tried, failed ones included: it ends at 3 while the returned
    // count is 2.
    EXPECT_EQ(bar.value(), 3);
    EXPECT_EQ(readAll(files[0]), "one");
    EXPECT_FALSE(QFileInfo::exists(files[1]));
    EXPECT_EQ(readAll(files[2]), "three");
    // Reporting was asked for, yet the list gives one box at its end result, not one per file.
    EXPECT_EQ(modal.texts(), QStringList{TDownFile::NetFailText()});

    // All fine: no box at all.
    dvtest::ScriptedModal quiet;
    EXPECT_EQ(TfrmDownLoad::DownloadFiles({srv.root() + "1.sql"}, {files[0]}, true, true), 1);
    EXPECT_TRUE(quiet.texts().isEmpty());
}
