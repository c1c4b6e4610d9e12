#pragma once
// The messages of the purchase and member-account service. A request is a small XML document
// (root "Req" naming the service code, one category child whose attributes are the call's
// parameters); an answer is an envelope whose text content is the encoded inner answer (root
// "Resp"). Every message travels as its XML text (GBK, declared "gbk"), compressed into a zlib
// stream and written in Base64; both directions are signed with the MD5 digest of the encoded
// text and the message key shared with the service.
//
// The XML text is written by hand so that the bytes on the wire are exactly ours: attributes in
// the order they were set, the five entities escaped, no formatting.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <stdexcept>

namespace dv {

// Raised by the purchase service's client: a Base64 text of a wrong length, a full connection pool.
class EDgError : public std::runtime_error {
public:
    explicit EDgError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// The MD5 digest of the text's GBK bytes as 32 lower-case hexadecimal characters.
QString Md5Hex(const QString& text);
QString Md5Hex(const QByteArray& bytes);

// The codec of the wire: zlib stream (RFC 1950, default level) and Base64 (standard alphabet,
// "=" padding, no line breaks).
class TdgCodec {
public:
    static QByteArray Compress(const QByteArray& bytes);
    // Empty and false for data that is not a whole zlib stream or inflates beyond the cap.
    static bool Uncompress(const QByteArray& stream, QByteArray& out);
    static QByteArray Base64Encode(const QByteArray& bytes);
    // False for characters outside the alphabet or a broken padding.
    static bool Base64Decode(const QByteArray& text, QByteArray& out);
    // The largest inner message taken apart (a stream that inflates further is refused).
    static constexpr qsizetype kMaxInflated = qsizetype(32) << 20;
};

// One element: its attributes in order, its own text and its child elements.
struct TdgElement {
    QString Name;
    QList<QPair<QString, QString>> Attrs;
    QString Text;
    QList<TdgElement> Children;

    QString Attr(const QString& name) const;
    // An empty value removes the attribute; a new one goes after the others.
    void SetAttr(const QString& name, const QString& value);
    const TdgElement* Child(const QString& name) const;
};

class TdgXml {
public:
    explicit TdgXml(const QString& rootName = QString());
    virtual ~TdgXml();

    // The root's "errdesc".
    virtual QString GetErrDesc() const;
    // ok := false; an empty text stops here; a text that does not parse leaves an empty
    // document; ok := the root's "errcode" is "0000".
    virtual void LoadFromText(const QString& text);
    // The same for the bytes of a document: decoded as its declaration says (GBK for "gbk",
    // "gb2312" and "gb18030", else UTF-8).
    void LoadFromBytes(const QByteArray& bytes);
    // Empty: an empty document (not ok); a length that is not a multiple of 4 raises EDgError
    // "Base64: Incorrect string format"; otherwise Base64, zlib, then LoadFromBytes.
    void LoadFromEncodedText(const QString& text);

    QString GetErrCode() const { return root_.Attr(QStringLiteral("errcode")); }
    bool IsOk() const { return ok_; }
    int GetTag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // The document's XML text, and its GBK bytes; the encoded text is those bytes compressed and
    // in Base64.
    QString GetXmlText() const;
    QByteArray GetXmlBytes() const;
    QString GetEncodedText() const;
    void SetErrCode(const QString& v) { root_.SetAttr(QStringLiteral("errcode"), v); }
    void SetMemo(const QString& v) { root_.SetAttr(QStringLiteral("memo"), v); }
    void SetSid(const QString& v) { root_.SetAttr(QStringLiteral("sid"), v); }

    const TdgElement& Root() const { return root_; }
    TdgElement& Root() { return root_; }

protected:
    TdgElement root_;
    QString rootName_;  // of a new or emptied document
    bool ok_ = false;
    int tag_ = 0;
};

// A request: root "Req" and one category child.
class TdgReqXml : public TdgXml {
public:
    TdgReqXml();
    QString GetCategory() const;
    QString GetParam(const QString& name) const;
    void SetCategory(const QString& name);
    // An empty value is not written at all.
    void SetParam(const QString& name, const QString& value);
};

// The answer envelope: its text content is the encoded inner answer; when the errcode says
// accepted, the "checkor" must be the digest of that text and the message key (letter case
// aside), else the envelope is refused.
class TdgMsgXml : public TdgXml {
public:
    // The key of the module unless another is given.
    TdgMsgXml();
    explicit TdgMsgXml(const QString& messageKey);
    void LoadFromText(const QString& text) override;
    QString GetCheckor() const { return root_.Attr(QStringLiteral("checkor")); }
    QString GetText() const { return root_.Text; }
    void SetCheckor(const QString& v) { root_.SetAttr(QStringLiteral("checkor"), v); }
    // Accepted by its errcode but refused by its signature.
    bool SignatureFailed() const { return badSignature_; }

private:
    QString key_;
    bool badSignature_ = false;
};

// The inner answer: root "Resp"; the service's data are its child elements.
class TdgRespXml : public TdgXml {
public:
    TdgRespXml();
};

using IdgXml = std::shared_ptr<TdgXml>;
using IdgReqXml = std::shared_ptr<TdgReqXml>;
using IdgMsgXml = std::shared_ptr<TdgMsgXml>;

} // namespace dv
