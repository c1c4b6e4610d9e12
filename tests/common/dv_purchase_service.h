#pragma once
// A stand-in for the purchase and member-account service on 127.0.0.1, built on the test server.
// It takes the form posts apart with its own code (form decoding, Base64, zlib, GBK XML), refuses
// a request whose "checkor" is not the digest of the message and the key, answers each call from
// a small member table and signs its answers. A captcha fetch opens a session (a cookie) whose
// code the next login or sign-up must send. Answers can be scripted to misbehave.
#include "dv_test_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace dvtest {

inline constexpr const char* ServicePage = "/client/rbc.svc";
inline constexpr const char* CaptchaPage = "/client/yzm.yzm";

// One post as the service read it.
struct PurchaseCall {
    QByteArray body;        // the form body as it arrived
    QByteArray message;     // the "message" field, form-decoded
    QByteArray checkor;     // the "checkor" field
    bool signatureOk = false;
    QByteArray xml;         // the request document's bytes (GBK)
    QString sid;
    QString category;
    QList<QPair<QString, QString>> params;  // in document order
    QByteArray cookie;      // the Cookie header
    QString param(const QString& name) const;
    bool hasParam(const QString& name) const;
};

struct Member {
    QString password;
    int id = 0;
    QString money;          // as the service writes it, "123.45"
};

struct Purchase {
    QString user;
    QString lottype, expect, fileorcode;
    qint64 zhushu = 0, beishu = 0, allmoney = 0;
};

class PurchaseService {
public:
    // How the answers to one service code misbehave.
    enum class Misbehave {
        None,
        Forged,       // signed with another key
        Unsigned,     // no checkor at all
        UpperDigest,  // the right digest in upper case (still valid)
        Refused,      // envelope errcode "9999" with a description
        Empty,        // an empty body
        Status500,
        BadBase64,    // signed, but its text is not Base64 of a whole length
        Slow,         // the right answer, after a silence (3 s unless set)
    };

    explicit PurchaseService(const QString& messageKey);
    ~PurchaseService();

    // "http://127.0.0.1:<port>" (no trailing slash), the service root.
    QString root() const;
    TestServer& server() { return server_; }

    void addMember(const QString& name, const QString& password, int id, const QString& money);
    QString money(const QString& name) const;
    bool isMember(const QString& name) const;
    void misbehave(const QString& sid, Misbehave how);
    // The inner answer's XML for one service code, instead of the table's (UTF-8 bytes).
    void innerAnswer(const QString& sid, const QByteArray& xml);
    // Every captcha fetched shows this code (else a random one of four digits).
    void fixCaptcha(const QString& code);
    QString lastCaptcha() const;
    void slowBy(int ms) { slowMs_ = ms; }

    QList<PurchaseCall> calls() const;
    QList<PurchaseCall> callsOf(const QString& sid) const;
    QList<Purchase> purchases() const;
    int captchaFetches() const;

    // The codec of the service side, for tests that look at bytes.
    static QByteArray formDecode(const QByteArray& value);
    static QByteArray unpack(const QByteArray& base64);  // Base64 then zlib; empty when broken
    static QByteArray pack(const QByteArray& xml);       // zlib then Base64
    static QString md5(const QByteArray& bytes);
    // A signed envelope around an inner answer.
    QByteArray envelope(const QByteArray& innerXml, Misbehave how = Misbehave::None) const;

private:
    HttpAnswer handle(const HttpRequestSeen& r);
    HttpAnswer captcha(const HttpRequestSeen& r);
    QByteArray answer(const PurchaseCall& c);
    QString sessionOf(const QByteArray& cookie) const;

    QString key_;
    mutable QMutex mutex_;
    QHash<QString, Member> members_;
    QHash<QString, Misbehave> misbehave_;
    QHash<QString, QByteArray> inner_;
    QHash<QString, QString> sessions_;  // session id -> captcha code
    QString fixedCaptcha_;
    QString lastCaptcha_;
    int captchaFetches_ = 0;
    int nextSession_ = 1;
    std::atomic<int> slowMs_{3000};
    QList<PurchaseCall> calls_;
    QList<Purchase> purchases_;
    TestServer server_;
};

// A stand-in for the purchase client program: a local socket server on a thread of its own that
// reads one copy-data message per connection and answers with a number.
class ClientStandIn {
public:
    ClientStandIn(const QString& name, qint32 answer);
    ~ClientStandIn();
    // The messages received so far, each whole (header and data).
    QList<QByteArray> messages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dvtest
