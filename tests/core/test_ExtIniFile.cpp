/*
 * Exercises the ini store from reading through saving, sharing, batches and failures. Most tests
 * put bytes into a uniquely named file, open it with TExtIniFile::ForPath and compare either the
 * values read or the exact bytes on disk. Stores of one file are shared while somebody holds them,
 * so tests that must read the disk again first let go of every pointer. Outside a batch each write
 * saves at once; inside a TBatch nothing reaches the disk before Commit. The last part runs random
 * operations against PlainIni, a simple line-by-line model of the same rules.
 */
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A fresh file name per call, so every case gets its own store.
QString freshPath(const QString& stem) {
    // One counter serves every stem, and being atomic it also gives different numbers to callers
    // on different threads.
    static std::atomic<int> n{0};
    const QString dir = dv::TAppPath::Resolve("ini");
    // The folder has to exist before fixture opens a file in it, because QFile does not create
    // missing folders.
    QDir().mkpath(dir);
    return dir + QStringLiteral("/%1-%2.ini").arg(stem).arg(n++);
}

// Writes the bytes unchanged, with no text mode that could alter line ends. The QFile is closed
// when the function returns, so the data is on disk before a store opens the path.
QString fixture(const QByteArray& bytes) {
    const QString path = freshPath("fix");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray bytesOf(const QString& path) { return dv::TTextFile::ReadBytes(path); }

// One file that mixes CR LF, LF and CR line ends, and ends without a line break. The Chinese names
// are given as GBK bytes, since the store decodes the file itself.
const QByteArray kReadFixture =
    "[Main]\r\n"
    "Name=abc\r\n"
    "Spaced = x\r\n"
    "empty=\r\n"
    "Num=42\r\n"
    "Neg=-7\r\n"
    "Plus=+5\r\n"
    "Bad=12ab\r\n"
    "Big=99999999999\r\n"
    "Bool0= 0 \r\n"
    "BoolT=1 \r\n"
    "BoolX=yes\r\n"
    "Tail=  keep  \r\n"
    "\r\n"
    "Later=outside\r\n"
    "[ sp]\r\n"
    "a=1\r\n"
    "[s p]\r\n"
    "b=2\r\n"
    " [Lead]\r\n"
    "c=3\r\n"
    "[Lead] \r\n"
    "c=4\r\n"
    "[lower]\r\n"
    "d=5\r\n"
    "[Dup]\r\n"
    "x=first\r\n"
    "[Dup]\r\n"
    "x=second\r\n"
    "y=only2\r\n"
    "[\xC9\xE8\xD6\xC3]\n"          // [设置], LF only
    "\xC3\xFB=\xD6\xB5\r"           // 名=值, CR only
    "z=9";                          // no final line break

} // namespace

TEST(ExtIniFile, ReadStringFollowsTheNarrowMatchingRules) {
    auto ini = TExtIniFile::ForPath(fixture(kReadFixture));
    const struct { const char* section; const char* key; const char* expected; } cases[] = {
        {"Main", "Name", "abc"},
        {"MAIN", "Name", "abc"},         // section names match without case
        {"main", "Name", "abc"},
        {"Main", "name", "DEF"},         // keys do not
        {"Main", "Spaced", "DEF"},       // no blanks around "="
        {"Main", "Spaced ", " x"},
        {"Main", "empty", ""},           // present but empty is not the default
        {"Main", "Tail", "  keep  "},    // values are untrimmed
        {"Main", "Later", "DEF"},        // after the empty line: outside the section
        {"sp", "a", "DEF"},              // blank inside the brackets
        {" sp", "a", "1"},
        {"s p", "b", "2"},
        {"Lead", "c", "DEF"},            // blank before or after the brackets: no header
        {"LOWER", "d", "5"},
        {"Dup", "x", "first"},           // only the first header of a name counts
        {"Dup", "y", "DEF"},
        {"设置", "名", "值"},            // GBK, LF and CR line ends
        {"设置", "z", "9"},
        {"Missing", "Name", "DEF"},
    };
    // "DEF" occurs nowhere in the fixture, so getting it back proves that the key was not found,
    // as opposed to found with an empty value.
    for (const auto& c : cases)
        EXPECT_EQ(ini->ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "DEF"),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

TEST(ExtIniFile, ReadIntegerAndReadBoolFallBackToTheDefault) {
    auto ini = TExtIniFile::ForPath(fixture(kReadFixture));
    // The whole value must be a number that fits an int: "12ab" and 99999999999 (above 2147483647)
    // both give the default. Integers are not trimmed either, so "1 " in BoolT gives -1, although
    // ReadBool accepts it.
    const struct { const char* key; int expected; } ints[] = {
        {"Num", 42}, {"Neg", -7}, {"Plus", 5}, {"Bad", -1}, {"empty", -1},
        {"Big", -1}, {"Name", -1}, {"Missing", -1}, {"BoolT", -1},
    };
    for (const auto& c : ints) EXPECT_EQ(ini->ReadInteger("Main", c.key, -1), c.expected) << c.key;

    // Only a trimmed 0 or 1 decides; "yes" returns whichever default was passed. The last column
    // is the text the store remembers from that read, which is "A" when the key is missing,
    // whatever the default.
    const struct { const char* key; bool def; bool expected; const char* text; } bools[] = {
        {"Bool0", true, false, "0"},     // " 0 " trimmed
        {"BoolT", false, true, "1"},
        {"BoolX", true, true, "yes"},
        {"BoolX", false, false, "yes"},
        {"Num", true, true, "42"},
        {"empty", true, true, ""},
        {"Missing", true, true, "A"},
        {"Missing", false, false, "A"},
    };
    for (const auto& c : bools) {
        EXPECT_EQ(ini->ReadBool("Main", c.key, c.def), c.expected) << c.key;
        // LastBoolText belongs to the latest ReadBool on this store, so it has to be checked
        // before the next call replaces it.
        EXPECT_EQ(ini->LastBoolText(), QString(c.text)) << c.key;
    }
}

TEST(ExtIniFile, WritesPlaceLinesExactlyAndSaveTheWholeFile) {
    using Op = std::function<void(TExtIniFile&)>;
    // Each case gives the bytes before, one operation and the exact bytes after. Because the whole
    // file is rewritten, untouched lines show up too: an LF file comes back with CR LF, and a last
    // line without a break gains one.
    const struct { const char* name; QByteArray before; Op op; QByteArray after; } cases[] = {
        {"empty store", QByteArray(), [](TExtIniFile& f) { f.WriteString("Sec", "k", "v"); },
         "[Sec]\r\nk=v\r\n"},
        {"new section appended directly", "[A]\r\na=1\r\n",
         [](TExtIniFile& f) { f.WriteString("B", "k", "v"); }, "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
        {"new section after a trailing empty line", "[A]\r\na=1\r\n\r\n",
         [](TExtIniFile& f) { f.WriteString("B", "k", "v"); }, "[A]\r\na=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"header is the last line", "[A]", [](TExtIniFile& f) { f.WriteString("A", "k", "v"); },
         "[A]\r\nk=v\r\n"},
        {"new key ahead of the empty line", "[A]\r\na=1\r\n\r\nk=later\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\na=1\r\nk=v\r\n\r\nk=later\r\n"},
        {"new key ahead of the next header", "[A]\r\na=1\r\n[B]\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\na=1\r\nk=v\r\n[B]\r\n"},
        {"new key at the end of the file", "[A]\r\na=1",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\na=1\r\nk=v\r\n"},
        {"existing key replaced in place", "[A]\r\nk=old\r\nz=1\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\nk=v\r\nz=1\r\n"},
        {"lower-case header found", "[a]\r\nk=1\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[a]\r\nk=v\r\n"},
        {"blanks around = are another key", "[A]\r\nk = 1\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\nk = 1\r\nk=v\r\n"},
        {"key case matters", "[A]\r\nK=1\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\nK=1\r\nk=v\r\n"},
        {"second section of a name untouched", "[A]\r\nx=1\r\n[A]\r\nk=2\r\n",
         [](TExtIniFile& f) { f.WriteString("A", "k", "v"); }, "[A]\r\nx=1\r\nk=v\r\n[A]\r\nk=2\r\n"},
        {"LF file written back with CR LF", "[A]\nk=1\n",
         [](TExtIniFile& f) { f.WriteString("A", "j", "2"); }, "[A]\r\nk=1\r\nj=2\r\n"},
        {"bool true keeps its blank", QByteArray(), [](TExtIniFile& f) { f.WriteBool("A", "b", true); },
         "[A]\r\nb=1 \r\n"},
        {"bool false and integer", QByteArray(),
         [](TExtIniFile& f) { f.WriteBool("A", "b", false); f.WriteInteger("A", "i", -12); },
         "[A]\r\nb=0\r\ni=-12\r\n"},
        {"GBK text", QByteArray(),
         [](TExtIniFile& f) { f.WriteString("设置", "名", "值"); },
         "[\xC9\xE8\xD6\xC3]\r\n\xC3\xFB=\xD6\xB5\r\n"},
        {"erase takes comments and blank lines along", "[A]\r\na=1\r\n\r\n;c\r\n[B]\r\nb=2\r\n",
         [](TExtIniFile& f) { f.EraseSection("a"); }, "[B]\r\nb=2\r\n"},
        {"erase the last section", "[A]\r\na=1\r\n[B]\r\nb=2\r\n\r\nx\r\n",
         [](TExtIniFile& f) { f.EraseSection("B"); }, "[A]\r\na=1\r\n"},
        {"erase the first of two", "[A]\r\na=1\r\n[A]\r\nb=2\r\n",
         [](TExtIniFile& f) { f.EraseSection("A"); }, "[A]\r\nb=2\r\n"},
        {"erase a missing section still saves", "[A]\r\na=1",
         [](TExtIniFile& f) { f.EraseSection("Z"); }, "[A]\r\na=1\r\n"},
    };
    for (const auto& c : cases) {
        // A null QByteArray means that no file exists yet, so the store starts empty and the first
        // write creates the file.
        const QString path = c.before.isNull() ? freshPath("w") : fixture(c.before);
        auto ini = TExtIniFile::ForPath(path);
        c.op(*ini);
        // The store is still alive here, so the bytes can only match if the operation itself saved
        // them rather than the destructor.
        EXPECT_EQ(bytesOf(path), c.after) << c.name;
    }
}

TEST(ExtIniFile, WrittenBoolReadsBack) {
    auto ini = TExtIniFile::ForPath(freshPath("bool"));
    ini->WriteBool("S", "on", true);
    ini->WriteBool("S", "off", false);
    // Each default is the opposite of the value written, so a lookup that missed the key would
    // fail the check.
    EXPECT_TRUE(ini->ReadBool("S", "on", false));
    EXPECT_FALSE(ini->ReadBool("S", "off", true));
    // True is stored with a trailing blank. ReadString hands it out untrimmed, so ReadBool has to
    // trim before comparing.
    EXPECT_EQ(ini->ReadString("S", "on", ""), QString("1 "));
}

TEST(ExtIniFile, ReadSectionNeedsTheFileOnDisk) {
    const QString path = freshPath("sect");
    auto ini = TExtIniFile::ForPath(path);
    // The list starts with an entry of its own, which shows that ReadSection leaves it alone while
    // there is no file and later adds behind it.
    QStringList names{"kept"};
    ini->ReadSection("A", names);
    EXPECT_EQ(names, QStringList{"kept"});

    ini->WriteString("A", "one", "1");
    ini->WriteString("A", "two", "2");
    ini->WriteString("B", "three", "3");
    // The lower-case name finds section A, and "three" stays out because the header [B] ends the
    // body.
    ini->ReadSection("a", names);
    EXPECT_EQ(names, (QStringList{"kept", "one", "two"}));  // appended, not cleared

    // A body line without "=" gives an empty name; the body stops at the empty line.
    auto other = TExtIniFile::ForPath(fixture("[A]\r\nx=1\r\nplain\r\n=v\r\n\r\ny=2\r\n"));
    QStringList got;
    other->ReadSection("A", got);
    // "plain" and "=v" each add an empty name, so the result keeps one entry per body line. "y"
    // comes after the empty line and is not listed.
    EXPECT_EQ(got, (QStringList{"x", "", ""}));

    // Deleted behind the store's back: nothing, as the lines in memory are not consulted.
    QFile::remove(path);
    QStringList none;
    ini->ReadSection("A", none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(ExtIniFile, OneStorePerFileInTheProcess) {
    const QString path = freshPath("one");
    auto a = TExtIniFile::ForPath(path);
    // The detour through "/../ini/" leads back to the same folder, so the two texts differ but
    // name one file. ForPath must compare the resolved path, not the spelling.
    const QString spelled = QFileInfo(path).absolutePath() + "/../ini/" + QFileInfo(path).fileName();
    auto b = TExtIniFile::ForPath(spelled);
    EXPECT_EQ(a.get(), b.get());
    a->WriteString("S", "k", "1");
    b->WriteString("S", "j", "2");
    // With two separate stores, the second save would have written b's own lines without "k" and
    // dropped the first write.
    EXPECT_EQ(bytesOf(path), QByteArray("[S]\r\nk=1\r\nj=2\r\n"));  // neither write lost

    // Released by everyone: the next store reads the file again.
    a.reset();
    // Both pointers have to go: a single remaining owner would keep the old store alive, and the
    // next ForPath would return it instead of building a new one.
    b.reset();
    auto c = TExtIniFile::ForPath(path);
    EXPECT_EQ(c->ReadString("S", "j", ""), QString("2"));

    // Replaced on disk by other means (a download, a copy): the shared store follows.
    ASSERT_TRUE(dv::TTextFile::WriteBytes(path, "[S]\r\nk=new\r\n"));
    // c is still held, so ForPath finds the living store. It must notice the changed file and
    // reload it in place, which is why c and d stay the same object yet show the new value.
    auto d = TExtIniFile::ForPath(path);
    EXPECT_EQ(d.get(), c.get());
    EXPECT_EQ(d->ReadString("S", "k", ""), QString("new"));
}

TEST(ExtIniFile, AppSettingsIsTheProgramFoldersDazezoIni) {
    auto ini = TExtIniFile::AppSettings();
    // Both sides are made absolute, so a difference in how the path is written does not matter,
    // only which file it names.
    EXPECT_EQ(QFileInfo(ini->FileName()).absoluteFilePath(),
              QFileInfo(dv::TAppPath::ProgramFolder() + "/dazezo.ini").absoluteFilePath());
    // ini keeps the store alive during the second call; without an owner, the pointers of two
    // short-lived stores could not be compared meaningfully.
    EXPECT_EQ(ini.get(), TExtIniFile::AppSettings().get());
}

TEST(ExtIniFile, FailedSaveRaisesAndKeepsTheChangeInMemory) {
    // The folder cannot be made: its parent is a file.
    const QString blocker = fixture("not a folder");
    // Opening succeeds because a file that does not exist is just an empty store. The impossible
    // folder is noticed only when a write tries to save.
    auto ini = TExtIniFile::ForPath(blocker + "/sub/x.ini");
    EXPECT_THROW(ini->WriteString("S", "k", "v"), EFileError);
    // A plain write changes the lines first and saves afterwards, and a failed save does not undo
    // the change. Callers who need the old state back use a TBatch.
    EXPECT_EQ(ini->ReadString("S", "k", ""), QString("v"));
    EXPECT_THROW(ini->EraseSection("S"), EFileError);

    // A file that exists but cannot be read is an error at creation, not an empty store.
    const QString dir = dv::TAppPath::Resolve("ini/a-folder.ini");
    QDir().mkpath(dir);
    // The path exists but is a folder. Treating it as empty would let the next save replace
    // content that was never read.
    EXPECT_THROW(TExtIniFile::ForPath(dir), EFileError);
}

TEST(ExtIniFile, FailedSaveLeavesThePreviousFileWhole) {
    const QString dir = dv::TAppPath::Resolve("ini/ro");
    QDir().mkpath(dir);
    const QString path = dir + "/keep.ini";
    auto ini = TExtIniFile::ForPath(path);
    ini->WriteString("S", "k", "old");
    QFile::setPermissions(path, QFile::ReadOwner);
    // Without write permission on the folder no new file can be created beside the old one, and
    // the read-only file cannot be opened for writing, so an ordinary user's save must fail.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    bool threw = false;
    // Caught by hand instead of with EXPECT_THROW, because the outcome depends on the user running
    // the test and the final check needs to know which one happened.
    try {
        ini->WriteString("S", "k", "new");
    } catch (const EFileError& e) {
        threw = true;
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // The rights are given back before anything is checked. Left read-only, the folder would make
    // the first write of a later run fail.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // As root the save may go through; either way the file is one whole version.
    const QByteArray now = bytesOf(path);
    // Both outcomes are complete files; an empty or half-written one matches neither.
    EXPECT_EQ(now, threw ? QByteArray("[S]\r\nk=old\r\n") : QByteArray("[S]\r\nk=new\r\n"));
}

TEST(ExtIniFile, ConcurrentWritesLoseNothing) {
    const QString path = freshPath("mt");
    auto ini = TExtIniFile::ForPath(path);
    // 8 threads times 40 keys make 320 key lines.
    constexpr int kThreads = 8, kKeys = 40;
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while the threads run. The
    // sections are chosen by t % 3, so several threads insert into the same section at once.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread asks for the store itself, so the lookup in ForPath is under load as
            // well as the writes. ini holds the store throughout, so all of them get the same one.
            auto mine = TExtIniFile::ForPath(path);
            for (int k = 0; k < kKeys; ++k)
                mine->WriteInteger(QStringLiteral("T%1").arg(t % 3), QStringLiteral("k%1_%2").arg(t).arg(k), k);
        });
    for (auto& th : threads) th.join();
    // SkipEmptyParts drops the empty piece after the final line break, which would otherwise count
    // as a line.
    const QStringList lines = dv::TTextFile::FromGbk(bytesOf(path)).split("\r\n", Qt::SkipEmptyParts);
    // The 320 keys plus the headers T0, T1 and T2 make 323 lines. More would mean a section
    // created twice, fewer a lost write.
    EXPECT_EQ(lines.size(), kThreads * kKeys + 3);
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(ini->ReadInteger(QStringLiteral("t%1").arg(t % 3), QStringLiteral("k%1_%2").arg(t).arg(k), -1), k);
}

// Values keep to one line; names that would not read back are refused. Otherwise a folder name
// holding "\n[过滤插件]\nname=..." would register a plug-in.
TEST(ExtIniFile, LineBreaksNeverBecomeLinesOfTheirOwn) {
    const QString path = freshPath("nl");
    {
        // The inner block releases the store at its end, so the one opened below has to parse the
        // file from disk.
        auto ini = TExtIniFile::ForPath(path);
        ini->WriteString("路径", "dir", "/home/a\n[过滤插件]\nevil=1&_&x&_&/tmp/evil.so");
        // Each CR and each LF turns into one blank of its own, so "\r\n" becomes two blanks and
        // the single "\r" one.
        ini->WriteString("路径", "two", "a\r\nb\rc");
        // A key with a line break would split its line, and a key starting with "[" would turn it
        // into a header. Names are refused instead of altered, because an altered name could not
        // be found again under the one the caller used.
        const struct { const char* section; const char* key; } refused[] = {
            {"路径", "k\ney"}, {"路径", "k\rey"}, {"路径", "[过滤插件]"}, {"a\nb", "k"},
        };
        for (const auto& r : refused)
            EXPECT_THROW(ini->WriteString(QString::fromUtf8(r.section), QString::fromUtf8(r.key), "v"), EFileError)
                << r.key;
    }
    // The exact text also shows that the four refused writes left nothing behind, neither a key
    // nor a new section.
    EXPECT_EQ(dv::TTextFile::FromGbk(bytesOf(path)),
              "[路径]\r\ndir=/home/a [过滤插件] evil=1&_&x&_&/tmp/evil.so\r\ntwo=a  b c\r\n");
    // Read from disk by a store of its own: the plug-in section does not exist.
    auto again = TExtIniFile::ForPath(path);
    QStringList plugins;
    again->ReadSection("过滤插件", plugins);
    EXPECT_TRUE(plugins.isEmpty());
    EXPECT_EQ(again->ReadString("过滤插件", "evil", "none"), "none");
    EXPECT_EQ(again->ReadString("路径", "two", ""), "a  b c");
}

TEST(ExtIniFile, BatchSavesOnceAndFailuresPutTheStoreBack) {
    const QString path = fixture("[A]\r\nk=old\r\n");
    auto ini = TExtIniFile::ForPath(path);
    {
        // From here to Commit, writes change only the lines in memory. If the batch goes out of
        // scope without Commit, its destructor puts the earlier lines back.
        TExtIniFile::TBatch batch(*ini);
        ini->WriteString("A", "k", "new");
        ini->WriteString("B", "j", "1");
        EXPECT_EQ(bytesOf(path), "[A]\r\nk=old\r\n"); // nothing on disk yet
        EXPECT_EQ(ini->ReadString("A", "k", ""), "new");
        batch.Commit();
    }
    EXPECT_EQ(bytesOf(path), "[A]\r\nk=new\r\n[B]\r\nj=1\r\n");

    // Left without Commit (a write refused half-way): memory as before, file as before.
    try {
        TExtIniFile::TBatch batch(*ini);
        ini->WriteString("A", "k", "half");
        ini->EraseSection("B");
        // The key starts with "[", so this write throws and Commit is never reached. Leaving the
        // try block destroys the batch, which undoes the two changes above before the handler
        // runs.
        ini->WriteString("A", "[bad", "x");
        batch.Commit();
    } catch (const EFileError&) {
    }
    EXPECT_EQ(ini->ReadString("A", "k", ""), "new");
    EXPECT_EQ(ini->ReadString("B", "j", ""), "1");
    EXPECT_EQ(bytesOf(path), "[A]\r\nk=new\r\n[B]\r\nj=1\r\n");

    // A failed save at Commit: the same.
    const QString blocker = fixture("not a folder");
    auto lost = TExtIniFile::ForPath(blocker + "/sub/x.ini");
    TExtIniFile::TBatch batch(*lost);
    lost->WriteString("S", "k", "v");
    EXPECT_THROW(batch.Commit(), EFileError);
    // batch is still in scope here, so it is the failed Commit itself that restored the lines, not
    // the destructor. Compare the plain write above, whose change stays in memory after a failed
    // save.
    EXPECT_EQ(lost->ReadString("S", "k", "gone"), "gone");
    // Not even the new [S] header may remain.
    EXPECT_TRUE(lost->Lines().isEmpty());
}

namespace {
// The plain rules, line by line, as the reference for the indexed store.
struct PlainIni {
    QStringList lines;
    // Folds only a to z, 32 code units down ('a' 97 becomes 'A' 65). QString::toUpper would also
    // change letters beyond ASCII and so match more names.
    static QString up(const QString& s) {
        QString o = s;
        for (QChar& c : o)
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
        return o;
    }
    // Index of the first line that is exactly the bracketed name, or -1. The whole line has to
    // match, so "[ A]" is not section A and the unclosed "[C" is never found as C.
    qsizetype header(const QString& s) const {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (up(lines[i]) == "[" + up(s) + "]") return i;
        return -1;
    }
    // Any line starting with "[" closes a body, even one like "[C" that opens no section that can
    // be found.
    static bool ends(const QString& l) { return l.isEmpty() || l.startsWith('['); }
    QString read(const QString& s, const QString& k, const QString& d) const {
        const qsizetype h = header(s);
        if (h < 0) return d;
        // The key and its "=" are matched as a prefix. Key "a=b" therefore reads "3" from "a=b=3",
        // and the empty key reads "e" from "=e".
        for (qsizetype i = h + 1; i < lines.size() && !ends(lines[i]); ++i)
            if (lines[i].startsWith(k + "=")) return lines[i].mid(k.size() + 1);
        return d;
    }
    QStringList names(const QString& s) const {
        QStringList out;
        const qsizetype h = header(s);
        for (qsizetype i = h + 1; h >= 0 && i < lines.size() && !ends(lines[i]); ++i)
            out << (lines[i].contains('=') ? lines[i].left(lines[i].indexOf('=')) : QString());
        return out;
    }
    // Replaces the first line with this key, or inserts a new one at the end of the section's
    // body. A missing section is appended at the end of the file together with the line.
    void write(const QString& s, const QString& k, const QString& v) {
        const QString line = k + "=" + v;
        const qsizetype h = lines.isEmpty() ? -1 : header(s);
        if (h < 0) {
            lines << "[" + s + "]" << line;
            return;
        }
        for (qsizetype i = h + 1; i < lines.size(); ++i) {
            // Checked before the key, so the search never leaves the body. Writing "b" to section
            // A inserts ahead of the empty line and leaves "b=out" behind it alone.
            if (ends(lines[i])) {
                lines.insert(i, line);
                return;
            }
            if (lines[i].startsWith(k + "=")) {
                lines[i] = line;
                return;
            }
        }
        // Reached when the section runs to the end of the file without holding the key.
        lines << line;
    }
    void erase(const QString& s) {
        const qsizetype h = header(s);
        if (h < 0) return;
        // Unlike a read, erasing does not stop at an empty line; it goes on to the next line
        // starting with "[", so text behind the body goes too.
        qsizetype e = h + 1;
        while (e < lines.size() && !lines[e].startsWith('[')) ++e;
        lines.remove(h, e - h);
    }
};
} // namespace

// Random writes, erases and reads on a file full of the awkward cases: the indexed store gives
// what the plain rules give, line for line.
TEST(ExtIniFile, IndexedLookupsAgreeWithThePlainRules) {
    // Holds text before the first header, a doubled key, a line without "=", an empty key, text
    // after an empty line, a repeated section and an unclosed header.
    const QByteArray start = "x=before\r\n[A]\r\na=1\r\na=2\r\nnoeq\r\na=b=3\r\n=e\r\n\r\nb=out\r\n"
                             "[ A]\r\nc=1\r\n[b]\r\nb=1\r\n[A]\r\na=dup\r\n[C\r\nq=1\r\n";
    const QString path = fixture(start);
    auto ini = TExtIniFile::ForPath(path);
    PlainIni ref;
    ref.lines = dv::TTextFile::SplitLines(QString::fromLatin1(start));
    // "A" and "a" must reach the same section, " A" a different one, and "D" is missing until a
    // write creates it.
    const QStringList sections{"A", "a", "B", "C", " A", "D"};
    const QStringList keys{"a", "b", "a=b", "", "c", "q", "noeq", "z"};
    // The fixed seed repeats the same sequence in each run, so the step number in a failure
    // message can be reproduced.
    QRandomGenerator rng(19);
    for (int step = 0; step < 1200; ++step) {
        const QString s = sections[int(rng.bounded(sections.size()))];
        const QString k = keys[int(rng.bounded(keys.size()))];
        const int op = int(rng.bounded(10));
        // Four steps in ten write and one erases; the others leave the lines alone. The reads
        // below follow every step, so an index left out of date by a change shows at once.
        if (op < 4) {
            const QString v = QString::number(step);
            // The step number makes every written value different, so a stale line cannot pass for
            // the new one.
            ini->WriteString(s, k, v);
            ref.write(s, k, v);
        } else if (op == 4) {
            ini->EraseSection(s);
            ref.erase(s);
        }
        ASSERT_EQ(ini->ReadString(s, k, "-"), ref.read(s, k, "-")) << step << " " << s.toStdString() << "/" << k.toStdString();
        QStringList names;
        ini->ReadSection(s, names);
        ASSERT_EQ(names, ref.names(s)) << step;
        // Equal reads could still hide lines in the wrong place, so the full text is compared at
        // intervals and once more at the end.
        if (step % 100 == 0) { ASSERT_EQ(ini->Lines(), ref.lines) << step; }
    }
    EXPECT_EQ(ini->Lines(), ref.lines);
}

// Files are read as GB18030; they are written as GB18030 too, so text outside GBK comes back.
TEST(ExtIniFile, TextOutsideGbkSurvivesASave) {
    // Hangul and emoji lie outside GBK and need the four-byte codes of GB18030.
    const QString text = QStringLiteral("한국어 € ß 𠀀 😀 中文");
    const QString path = freshPath("gb");
    {
        auto ini = TExtIniFile::ForPath(path);
        ini->WriteString("文件夹", "名" + text, text);
    }
    auto again = TExtIniFile::ForPath(path);
    EXPECT_EQ(again->ReadString("文件夹", "名" + text, ""), text);
    EXPECT_FALSE(bytesOf(path).contains('?'));
    // GBK characters keep their GBK bytes.
    EXPECT_EQ(dv::TTextFile::ToGbk("中文"), QByteArray("\xD6\xD0\xCE\xC4"));

    const QString txt = freshPath("gb") + ".txt";
    // The plain text helpers must keep the same characters as the ini store does.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(txt, text));
    EXPECT_EQ(dv::TTextFile::ReadGbk(txt), text);
}
