/*
 * Gathers small helpers around two pieces of shared state: the replaceable URL opener, guarded by
 * a mutex, and the single help window. Message boxes go through showBox to the modal seam, and the
 * helpers that have to tell the user something, such as OpenLink, ShowHelpTopic and CheckOnline,
 * use those same boxes. Text that is saved, URL-encoded or scrambled is first turned into GBK
 * bytes, so the loops there count bytes, not characters. A failed save or a folder that cannot be
 * entered surfaces as EFileError, whereas single failed deletions pass silently.
 */
#include "unt_ShareFunc.h"

#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_ModalSeam.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutex>
#include <QNetworkInformation>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTextBrowser>
#include <algorithm>
#include <bit>

namespace {

int showBox(dv::ModalKind kind, const QString& text, int buttons, QWidget* owner) {
    dv::ModalRequest r;
    r.kind = kind;
    r.owner = owner;
    r.caption = TShareFunc::BoxCaption();
    r.text = text;
    r.buttons = buttons;
    return dv::TModalSeam::Ask(r).button;
}

QMutex g_openerMutex;
std::function<bool(const QUrl&)> g_urlOpener;

// Help pages are GBK unless they name their own encoding.
class THelpBrowser : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::HtmlResource || !name.isLocalFile()) return QTextBrowser::loadResource(type, name);
        const QByteArray bytes = dv::TTextFile::ReadBytes(name.toLocalFile());
        // Lower-cased so that "CHARSET" is found too. The search stops after 1024 bytes, so a
        // later declaration does not count and the page is read as GBK.
        const QByteArray head = bytes.left(1024).toLower();
        const bool ownEncoding = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
                              || bytes.startsWith("\xFE\xFF") || head.contains("charset");
        if (!ownEncoding) return dv::TTextFile::FromGbk(bytes);
        // A named encoding without a decoder in Qt leaves dec invalid, and the page is then read
        // as GBK.
        QStringDecoder dec = QStringDecoder::decoderForHtml(bytes);
        return dec.isValid() ? QString(dec.decode(bytes)) : dv::TTextFile::FromGbk(bytes);
    }
};

// Null again once the window has closed, because WA_DeleteOnClose destroys it; ShowHelpTopic then
// builds a new one.
QPointer<QTextBrowser> g_helpWindow;

int hexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// Key byte for position i (0-based) of the text; an empty key scrambles with zero.
inline uint8_t keyByte(const QByteArray& key, qsizetype i) {
    // The key repeats: position 4 under a 3-byte key uses byte 4 % 3 = 1.
    return key.isEmpty() ? 0 : uint8_t(key[i % key.size()]);
}

} // namespace

void TShareFunc::ShowErrorBox(const QString& text, QWidget* owner) {
    showBox(dv::ModalKind::Error, text, QMessageBox::Ok, owner);
}

void TShareFunc::ShowInfoBox(const QString& text, QWidget* owner) {
    showBox(dv::ModalKind::Info, text, QMessageBox::Ok, owner);
}

int TShareFunc::AskBox(const QString& text, QMessageBox::StandardButtons buttons, QWidget* owner) {
    return showBox(dv::ModalKind::Question, text, int(buttons), owner);
}

int TShareFunc::ShowWarningBox(const QString& text, QWidget* owner) {
    return showBox(dv::ModalKind::Warning, text, QMessageBox::Ok, owner);
}

QString TShareFunc::AppFilePath(const QString& name) {
    QString path = dv::TAppPath::Resolve(name);
    // A program folder at the root ends in "/" already: one separator, not two.
    if (path.startsWith(QLatin1String("//"))) path.remove(0, 1);
    return path;
}

void TShareFunc::SetUrlOpener(std::function<bool(const QUrl&)> opener) {
    QMutexLocker lock(&g_openerMutex);
    g_urlOpener = std::move(opener);
}

bool TShareFunc::OpenInBrowser(const QString& urlOrFile) {
    const QString t = urlOrFile.trimmed();
    // A path such as C:\a.htm parses with the drive letter as its scheme, so the absolute-path
    // test below has to overrule the scheme test.
    QUrl url(t, QUrl::TolerantMode);
    // Anything with a scheme is a URL; a path or a bare file name is a local file.
    if (url.scheme().isEmpty() || QFileInfo(t).isAbsolute())
        url = QUrl::fromLocalFile(QFileInfo(QDir::fromNativeSeparators(t)).absoluteFilePath());
    std::function<bool(const QUrl&)> opener;
    {
        // Copied out under the lock and called after it is released, so an opener may itself call
        // SetUrlOpener without deadlock.
        QMutexLocker lock(&g_openerMutex);
        opener = g_urlOpener;
    }
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

QString TShareFunc::NoBrowserText(const QString& urlOrFile) {
    return QStringLiteral("没有找到可以打开该网页的浏览器，请在浏览器中打开以下地址：\r\n%1").arg(urlOrFile.trimmed());
}

bool TShareFunc::OpenLink(const QString& urlOrFile) {
    if (OpenInBrowser(urlOrFile)) return true;
    ShowInfoBox(NoBrowserText(urlOrFile));
    return false;
}

QString TShareFunc::HelpTopicPath(const QString& helpFile, int topic) {
    if (topic < 100) topic = 101;
    const QString book = QFileInfo(QDir::fromNativeSeparators(helpFile)).completeBaseName();
    return dv::TAppPath::Locate(QStringLiteral("help/%1/%2.htm").arg(book).arg(topic));
}

bool TShareFunc::ShowHelpTopic(const QString& helpFile, int topic) {
    const QString page = HelpTopicPath(helpFile, topic);
    if (!QFileInfo(page).isFile()) {
        ShowInfoBox(QStringLiteral("找不到帮助页面：%1").arg(QDir::toNativeSeparators(page)));
        return false;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    // The help window belongs to the window that asked for it: opened from a modal dialog it
    // must take clicks and keys while that dialog is up, so it is that dialog's own window.
    QWidget* owner = dv::TModalSeam::OwnerWindow();
    // When the help window itself is in front it would become its own parent; its present parent
    // is taken instead, which also keeps the window alive for the next page.
    if (owner && owner->window() == g_helpWindow.data()) owner = g_helpWindow->parentWidget();
    // A change of owner means a new window. The immediate delete nulls g_helpWindow, which the
    // next test relies on to build the replacement.
    if (g_helpWindow && g_helpWindow->parentWidget() != owner) {
        delete g_helpWindow.data();
    }
    if (!g_helpWindow) {
        g_helpWindow = new THelpBrowser;
        // Without Qt::Window the browser would be embedded in its owner as a child widget. Being
        // owned, it also dies with the owner.
        if (owner) g_helpWindow->setParent(owner, Qt::Window);
        g_helpWindow->setObjectName(QStringLiteral("frmHelp"));
        g_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        g_helpWindow->setOpenExternalLinks(true);
        g_helpWindow->resize(760, 560);
        // Over the window that asked for it, not wherever the window system puts new windows.
        dv::TModalSeam::CentreOn(g_helpWindow, owner);
    }
    g_helpWindow->setSource(QUrl::fromLocalFile(page), QTextDocument::HtmlResource);
    const QString title = g_helpWindow->documentTitle();
    g_helpWindow->setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : title);
    g_helpWindow->show();
    g_helpWindow->raise();
    g_helpWindow->activateWindow();
    return true;
}

QTextBrowser* TShareFunc::HelpWindow() { return g_helpWindow.data(); }

QString TShareFunc::LoadFileText(const QString& fileName) {
    return dv::TTextFile::FromGbk(dv::TTextFile::ReadBytes(fileName));
}

bool TShareFunc::SaveFileText(const QString& fileName, const QString& text) {
    QString error;
    // Failure leaves by exception, so the result is true whenever the call returns; callers catch
    // EFileError instead of testing it.
    if (!dv::TTextFile::WriteBytes(fileName, dv::TTextFile::ToGbk(text), &error))
        throw EFileError(fileName, QStringLiteral("无法写入文件 %1：%2")
                                       .arg(QDir::toNativeSeparators(fileName), error));
    return true;
}

bool TShareFunc::CheckOnline(const QString& message, bool check) {
    if (!check) return true;
    bool online = true;
    // instance() is null until a backend has been loaded, hence the load on first use. If none can
    // be loaded, online keeps its initial true.
    if (QNetworkInformation::instance()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (auto* info = QNetworkInformation::instance()) {
            // Disconnected, Local and Site all count as offline.
            const auto r = info->reachability();
            online = r == QNetworkInformation::Reachability::Online
                  || r == QNetworkInformation::Reachability::Unknown;
        }
    }
    if (!online && !message.isEmpty()) ShowWarningBox(message);
    return online;
}

void TShareFunc::DeleteFilesByMask(const QString& mask) {
    DeleteFilesInDir(QDir::currentPath(), mask);
}

void TShareFunc::DeleteFilesInDir(const QString& folder, const QString& mask) {
    const QFileInfo fi(folder);
    // For a folder, the execute permission is the right to enter it.
    if (!fi.isDir() || !fi.isExecutable())
        throw EFileError(folder, QStringLiteral("无法进入文件夹 %1").arg(QDir::toNativeSeparators(folder)));
    // Only a name pattern: a mask never reaches outside the folder.
    const QString pattern = QFileInfo(QDir::fromNativeSeparators(mask)).fileName();
    if (pattern.isEmpty()) return;
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : dir.entryInfoList()) {
        const QString path = f.absoluteFilePath();
        // A link goes by itself; its target's permissions stay as they are.
        if (!f.isSymLink()) QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        QFile::remove(path);
    }
}

int64_t TShareFunc::CombinationCount(int n, int k, int d) {
    // One computation for the whole program: the bet codec's.
    return TAChipFunc::CombinCount(n, k, d);
}

int TShareFunc::CountBits(uint32_t value) { return std::popcount(value); }

int TShareFunc::MaxOfInts(const QList<int>& values, int defaultValue) {
    if (values.isEmpty()) return defaultValue;
    return *std::max_element(values.begin(), values.end());
}

int TShareFunc::MinOfInts(const QList<int>& values, int defaultValue) {
    if (values.isEmpty()) return defaultValue;
    return *std::min_element(values.begin(), values.end());
}

int TShareFunc::CharPos(QChar c, const QString& text) { return int(text.indexOf(c)) + 1; }

void TShareFunc::SwapInts(int& a, int& b) { std::swap(a, b); }
void TShareFunc::SwapStrings(QString& a, QString& b) { a.swap(b); }

QString TShareFunc::UrlEncode(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = dv::TTextFile::ToGbk(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        // char may be signed: without the cast a GBK byte such as 0xB0 would be negative and b >>
        // 4 would index before the table. As uint8_t it gives 11 and 0, so "%B0".
        const uint8_t b = uint8_t(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            out += QChar(b);
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

QString TShareFunc::ReplaceEachChar(const QString& text, QChar from, QChar to) {
    QString out = text;
    out.replace(from, to);
    return out;
}

QString TShareFunc::TextBefore(const QString& text, const QString& delimiter) {
    const qsizetype p = text.indexOf(delimiter);
    // Without the delimiter the whole text comes back, here as in TextAfter, so neither result
    // tells whether it was present. "a=b" cut at "=" gives "a" here and "b" there.
    return p < 0 ? text : text.left(p);
}

QString TShareFunc::TextAfter(const QString& text, const QString& delimiter) {
    const qsizetype p = text.indexOf(delimiter);
    return p < 0 ? text : text.mid(p + delimiter.size());
}

QString TShareFunc::TextBetween(const QString& text, const QString& startDelimiter,
                                const QString& endDelimiter) {
    // 1-based positions, 0 for absent, as the stored texts were cut by.
    const qsizetype startPos = startDelimiter.isEmpty() ? 0 : text.indexOf(startDelimiter) + 1;
    qsizetype from = startPos + startDelimiter.size();
    // Cutting "a[b]c" by "[" and "]" gives startPos 2, from 3 and endPos 4, and mid(2, 1) is "b".
    // The end delimiter is sought from the start of the text, so one that stands before the start
    // delimiter gives an empty result.
    const qsizetype endPos = endDelimiter.isEmpty() ? 0 : text.indexOf(endDelimiter) + 1;
    if (endPos == 0) return {};
    if (from < 1) from = 1;
    if (endPos <= from) return {};
    return text.mid(from - 1, endPos - from);
}

void TShareFunc::ShuffleStrings(QStringList& list) {
    // Fisher-Yates: every order equally likely (random bet selection takes the first n).
    auto* rng = QRandomGenerator::global();
    // bounded(i + 1) yields 0 to i, so an element may stay in place; leaving i out would bias the
    // orders. An empty list starts at -1 and skips the loop.
    for (qsizetype i = list.size() - 1; i > 0; --i)
        list.swapItemsAt(i, qsizetype(rng->bounded(quint64(i + 1))));
}

void TShareFunc::NumericKeyFilter(const QLineEdit* edit, QChar& key) {
    // isDigit also accepts decimal digits of other scripts, hence the limit to code points below
    // 128.
    if (key.isDigit() && key.unicode() < 128) return;
    if (key == QChar(8)) return;
    if (key == QLatin1Char('.') && !(edit && edit->text().contains(QLatin1Char('.')))) return;
    key = QChar(0);
}

QString TShareFunc::HexScramble(const QString& text, const QString& key) {
    const QByteArray t = dv::TTextFile::ToGbk(text);
    const QByteArray k = dv::TTextFile::ToGbk(key);
    uint32_t s = QRandomGenerator::global()->bounded(256u);
    QByteArray out;
    out.reserve((t.size() + 1) * 2);
    static const char hex[] = "0123456789ABCDEF";
    auto put = [&](uint32_t v) { out += hex[(v >> 4) & 15]; out += hex[v & 15]; };
    put(s);
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Each output byte feeds the next step. With an empty key and seed 10, "A" (65) gives 75,
        // so the output is "0A4B"; with seed 200, 265 % 255 = 10 gives "C80A".
        s = ((s + uint8_t(t[i])) % 255) ^ keyByte(k, i);
        put(s);
    }
    return QString::fromLatin1(out);
}

QString TShareFunc::HexUnscramble(const QString& hex, const QString& key) {
    if (hex.isEmpty()) return {};
    const qsizetype pairs = hex.size() / 2;
    if (pairs < 2) return hex;
    QByteArray values(pairs, '\0');
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexValue(hex[2 * i]), lo = hexValue(hex[2 * i + 1]);
        // The whole input is checked before decoding starts, so one bad digit gives back the input
        // and not a half-decoded text.
        if (hi < 0 || lo < 0) return hex;
        values[i] = char(hi * 16 + lo);
    }
    const QByteArray k = dv::TTextFile::ToGbk(key);
    QByteArray out;
    out.reserve(pairs - 1);
    int prev = uint8_t(values[0]);
    for (qsizetype i = 1; i < pairs; ++i) {
        const int v = uint8_t(values[i]);
        const int c = v ^ keyByte(k, i - 1);
        // Undoes the sum modulo 255: 75 after 10 gives 65, and 10 after 200 gives 10 - 200 + 255 =
        // 65, "A" in both cases.
        out += char(c > prev ? c - prev : c - prev + 255);
        // The stored byte v, not the un-keyed c, because HexScramble adds the next text byte to s
        // after the XOR.
        prev = v;
    }
    return dv::TTextFile::FromGbk(out);
}

QString TShareFunc::FillPageTemplate(const QString& templateText, const QString& caption, const QString& content,
                                         const QString& updateTime) {
    struct Piece {
        qsizetype at;
        qsizetype length;
        QString value;
    };
    std::vector<Piece> pieces;
    auto find = [&](QLatin1String key, const QString& value) {
        const qsizetype at = templateText.indexOf(key);
        if (at >= 0) pieces.push_back({at, key.size(), value});
    };
    find(QLatin1String("#caption#"), caption.toHtmlEscaped());
    find(QLatin1String("#content#"), content);
    find(QLatin1String("#updatetime#"), updateTime);
    // The copy below runs once from left to right, so the pieces must be in template order,
    // whatever order they were looked up in.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
    QString page;
    page.reserve(templateText.size() + content.size() + 64);
    qsizetype pos = 0;
    for (const Piece& p : pieces) {
        // In "#caption#content#" the caption covers 0 to 8; the content key at 8 lies below pos 9
        // and is skipped, leaving "content#" as plain text.
        if (p.at < pos) continue; // overlapping placeholders: the first one wins
        page += QStringView(templateText).mid(pos, p.at - pos);
        page += p.value;
        pos = p.at + p.length;
    }
    page += QStringView(templateText).mid(pos);
    return page;
}
