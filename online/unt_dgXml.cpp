/*
 * Builds, encodes and reads the XML documents exchanged with the service. Going out, an element
 * tree becomes XML text, then GBK bytes, then a zlib stream, then Base64; coming in, the same
 * steps run backwards and end in LoadFromText, which replaces the tree and decides whether the
 * document is accepted. Requests keep their category and parameters in the root's first child. The
 * message envelope adds a signature check to the acceptance, using a key fixed when it is
 * constructed.
 */
#include "unt_dgXml.h"

#include "unt_TextFile.h"
#include "unt_daigou.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <nettle/base64.h>
#include <nettle/md5.h>
#include <zlib.h>

namespace dv {

// ---- digest and codec -----------------------------------------------------------------------

QString Md5Hex(const QByteArray& bytes) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, size_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), MD5_DIGEST_SIZE).toHex());
}

// The digest depends on the byte encoding: "中" is hashed as the two GBK bytes D6 D0, not as its
// three UTF-8 bytes. Both sides of a signature have to use the same one.
QString Md5Hex(const QString& text) { return Md5Hex(TTextFile::ToGbk(text)); }

QByteArray TdgCodec::Compress(const QByteArray& bytes) {
    // The worst-case size for this input; compress2 overwrites it with the real length, to which
    // the buffer is then cut.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                  uLong(bytes.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

bool TdgCodec::Uncompress(const QByteArray& stream, QByteArray& out) {
    out.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    // zlib declares its input pointer non-const, but inflate does not write through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, qsizetype(sizeof buf - z.avail_out));
        // Checked after each chunk, so a small stream that expands enormously is stopped at most
        // one 16 KB buffer past the limit.
        if (out.size() > kMaxInflated) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the buffer means a truncated stream. A completely filled
        // buffer is not proof of that, as inflate may still hold output, so the loop goes round
        // again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR; // the stream stops before its end
            break;
        }
    }
    inflateEnd(&z);
    // Success needs the end marker, which also means zlib's checksum matched. Otherwise the
    // partial output is thrown away.
    if (rc != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

QByteArray TdgCodec::Base64Encode(const QByteArray& bytes) {
    QByteArray out(qsizetype(BASE64_ENCODE_LENGTH(size_t(bytes.size())) + BASE64_ENCODE_FINAL_LENGTH), Qt::Uninitialized);
    base64_encode_ctx ctx;
    base64_encode_init(&ctx);
    char* dst = out.data();
    size_t n = base64_encode_update(&ctx, dst, size_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    // Writes the bits left over from update, plus padding. For the single byte "A", update gives
    // "Q" and this adds "Q==", making "QQ==".
    n += base64_encode_final(&ctx, dst + n);
    out.truncate(qsizetype(n));
    return out;
}

bool TdgCodec::Base64Decode(const QByteArray& text, QByteArray& out) {
    out.clear();
    QByteArray buf(qsizetype(BASE64_DECODE_LENGTH(size_t(text.size()))) + 1, Qt::Uninitialized);
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    size_t n = size_t(buf.size());
    // The final call rejects text that ends in the middle of a group. On either failure out stays
    // empty.
    if (!base64_decode_update(&ctx, &n, reinterpret_cast<uint8_t*>(buf.data()), size_t(text.size()), text.constData())
        || !base64_decode_final(&ctx))
        return false;
    buf.truncate(qsizetype(n));
    out = buf;
    return true;
}

// ---- elements -------------------------------------------------------------------------------

QString TdgElement::Attr(const QString& name) const {
    for (const auto& a : Attrs)
        if (a.first == name) return a.second;
    // A missing attribute and an empty one look the same to the caller.
    return {};
}

// An empty value removes the attribute. A replaced value keeps its position, and attributes are
// written in list order.
void TdgElement::SetAttr(const QString& name, const QString& value) {
    for (qsizetype i = 0; i < Attrs.size(); ++i) {
        if (Attrs[i].first != name) continue;
        if (value.isEmpty()) Attrs.removeAt(i);
        else Attrs[i].second = value;
        return;
    }
    if (!value.isEmpty()) Attrs.append({name, value});
}

// The pointer leads into Children and holds only until that list is changed.
const TdgElement* TdgElement::Child(const QString& name) const {
    for (const TdgElement& c : Children)
        if (c.Name == name) return &c;
    return nullptr;
}

namespace {

// A character the declared "gbk" cannot carry goes as a character reference.
bool inGbk(char32_t c) {
    if (c < 0x80) return true;
    const QString s = QString::fromUcs4(&c, 1);
    // Relies on ToGbk giving more than two bytes for a character outside GBK.
    return TTextFile::ToGbk(s).size() <= 2;
}

void escapeInto(QString& out, const QString& text) {
    // Whole code points, not UTF-16 halves: U+1F600, if GBK lacks it, becomes the one reference
    // "&#128512;" instead of two invalid ones for its surrogates.
    const QList<uint> ucs = text.toUcs4();
    for (uint c : ucs) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        // Raw tabs and line breaks in an attribute would be turned into spaces by an XML reader;
        // as references they survive.
        case '\t': out += QLatin1String("&#9;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default:
            if (c < 0x20 || !inGbk(char32_t(c))) {
                // Control characters cannot stand in XML 1.0 at all; they are dropped.
                if (c >= 0x20) out += QStringLiteral("&#%1;").arg(c);
            } else {
                const char32_t ch = char32_t(c);
                out += QString::fromUcs4(&ch, 1);
            }
        }
    }
}

// Names are written unescaped, so they must be valid XML names. Text comes out ahead of the
// children: a parsed "x<b/>y" is written back as "xy<b/>".
void writeElement(QString& out, const TdgElement& e) {
    out += u'<';
    out += e.Name;
    for (const auto& a : e.Attrs) {
        out += u' ';
        out += a.first;
        out += QLatin1String("=\"");
        escapeInto(out, a.second);
        out += u'"';
    }
    if (e.Text.isEmpty() && e.Children.isEmpty()) {
        out += QLatin1String("/>");
        return;
    }
    out += u'>';
    escapeInto(out, e.Text);
    for (const TdgElement& c : e.Children) writeElement(out, c);
    out += QLatin1String("</");
    out += e.Name;
    out += u'>';
}

// The text of a document's bytes, as its declaration says.
QString decodeDocument(const QByteArray& bytes) {
    // A byte order mark wins over whatever the declaration says.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    QString encoding;
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        // The search stops at the end of the declaration, so an "encoding=" further down in the
        // content is not picked up. An unfinished declaration counts as naming none.
        const auto m = re.match(QString::fromLatin1(bytes.left(end < 0 ? 0 : end)));
        if (m.hasMatch()) encoding = m.captured(1).toLower();
    }
    if (encoding == QLatin1String("gbk") || encoding == QLatin1String("gb2312") || encoding == QLatin1String("gb18030")
        || encoding == QLatin1String("cp936"))
        return TTextFile::FromGbk(bytes);
    // Also the fallback for a missing declaration or an encoding name not listed above.
    return QString::fromUtf8(bytes);
}

bool parseDocument(const QString& text, TdgElement& root) {
    QString body = text;
    // The declaration names the encoding of bytes; this text is decoded already.
    qsizetype start = 0;
    while (start < body.size() && body.at(start).isSpace()) ++start;
    if (body.mid(start, 5) == QLatin1String("<?xml")) {
        const qsizetype end = body.indexOf(QLatin1String("?>"), start);
        if (end < 0) return false;
        body = body.mid(end + 2);
    }
    QXmlStreamReader r(body);
    // The elements still open, outermost first. A closing tag moves the last one into its parent's
    // Children, or makes it the root when no parent is left.
    QList<TdgElement> stack;
    bool haveRoot = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (haveRoot && stack.isEmpty()) return false; // a second root
            TdgElement e;
            // The local name, without a namespace prefix; attributes below keep theirs.
            e.Name = r.name().toString();
            for (const QXmlStreamAttribute& a : r.attributes()) e.Attrs.append({a.qualifiedName().toString(), a.value().toString()});
            stack.append(e);
        } else if (t == QXmlStreamReader::EndElement) {
            TdgElement e = stack.takeLast();
            if (stack.isEmpty()) {
                root = e;
                haveRoot = true;
            } else {
                stack.last().Children.append(e);
            }
        } else if (t == QXmlStreamReader::Characters) {
            // Text can arrive in several pieces, around children for instance, so it is appended.
            // White space between child elements is collected as well.
            if (!stack.isEmpty()) stack.last().Text += r.text();
        }
    }
    return !r.hasError() && haveRoot;
}

} // namespace

// ---- documents ------------------------------------------------------------------------------

TdgXml::TdgXml(const QString& rootName) : rootName_(rootName) { root_.Name = rootName; }
TdgXml::~TdgXml() = default;

QString TdgXml::GetErrDesc() const { return root_.Attr(QStringLiteral("errdesc")); }

void TdgXml::LoadFromText(const QString& text) {
    // Reset before anything can fail, so empty or malformed text leaves a bare root and a refused
    // document, not the previous content.
    ok_ = false;
    root_ = TdgElement{};
    root_.Name = rootName_;
    if (text.isEmpty()) return;
    // Parsed into a separate tree, because parseDocument may fill its result and still fail on
    // what follows the root.
    TdgElement parsed;
    if (!parseDocument(text, parsed)) return;
    root_ = parsed;
    // An exact text match, so "0" is not accepted. With any other code the tree stays loaded and
    // GetErrDesc can still be read.
    ok_ = GetErrCode() == QLatin1String("0000");
}

void TdgXml::LoadFromBytes(const QByteArray& bytes) { LoadFromText(decodeDocument(bytes)); }

void TdgXml::LoadFromEncodedText(const QString& text) {
    const QByteArray b64 = text.trimmed().toLatin1();
    if (b64.isEmpty()) {
        LoadFromText(QString());
        return;
    }
    // Bad input ends in two ways: a length such as 5 raises EDgError, while well-sized text that
    // does not decode or inflate, such as "QQ==", gives an empty, refused document.
    if (b64.size() % 4 != 0) throw EDgError(QStringLiteral("Base64: Incorrect string format"));
    QByteArray packed, xml;
    if (!TdgCodec::Base64Decode(b64, packed) || !TdgCodec::Uncompress(packed, xml)) {
        LoadFromText(QString());
        return;
    }
    LoadFromBytes(xml);
}

QString TdgXml::GetXmlText() const {
    // The declared encoding is true of the bytes from GetXmlBytes; this QString itself is not GBK.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?>");
    writeElement(out, root_);
    return out;
}

QByteArray TdgXml::GetXmlBytes() const { return TTextFile::ToGbk(GetXmlText()); }

QString TdgXml::GetEncodedText() const {
    return QString::fromLatin1(TdgCodec::Base64Encode(TdgCodec::Compress(GetXmlBytes())));
}

TdgReqXml::TdgReqXml() : TdgXml(QStringLiteral("Req")) {}

QString TdgReqXml::GetCategory() const { return root_.Children.isEmpty() ? QString() : root_.Children.first().Name; }

QString TdgReqXml::GetParam(const QString& name) const {
    return root_.Children.isEmpty() ? QString() : root_.Children.first().Attr(name);
}

void TdgReqXml::SetCategory(const QString& name) {
    // Setting a category a second time renames the same child and keeps its parameters.
    if (root_.Children.isEmpty()) root_.Children.append(TdgElement{});
    root_.Children.first().Name = name;
}

void TdgReqXml::SetParam(const QString& name, const QString& value) {
    if (root_.Children.isEmpty()) return; // no category yet: nowhere to put it
    // An empty value takes the parameter out of the request, as SetAttr does.
    root_.Children.first().SetAttr(name, value);
}

TdgMsgXml::TdgMsgXml() : TdgMsgXml(unt_daigou::MessageKey()) {}
TdgMsgXml::TdgMsgXml(const QString& messageKey) : key_(messageKey) {}

// The signature is examined only after the code "0000" has been accepted. A refusal with another
// code therefore leaves badSignature_ false, while an accepted code with a wrong digest, or with
// no key set, makes it true.
void TdgMsgXml::LoadFromText(const QString& text) {
    badSignature_ = false;
    TdgXml::LoadFromText(text);
    if (!ok_) return;
    // Without a key anyone could sign: nothing is accepted then.
    ok_ = !key_.isEmpty() && GetCheckor().compare(Md5Hex(GetText() + key_), Qt::CaseInsensitive) == 0;
    badSignature_ = !ok_;
}

TdgRespXml::TdgRespXml() : TdgXml(QStringLiteral("Resp")) {}

} // namespace dv
