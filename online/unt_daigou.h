#pragma once
// The client of the purchase and member-account service: the module's addresses and message key,
// its connection pool, and the service calls. Each call builds a request, takes a connection,
// posts synchronously (the GUI thread's input waits, its windows paint), gives the connection
// back however the call ends, and reads the signed envelope. A full pool raises EDgError
// "服务器太忙！请稍候再试!" out of the call; every other failure is the call's own result.
#include "unt_dgPool.h"

#include <QByteArray>
#include <QString>

namespace dv {

// The logged-in member (filled by the login).
struct TCurUserInfo {
    int32_t UserID = 0;
    QString UserName;
    QString PasswordDigest;  // Md5Hex of the password, sent by the balance and trade calls
    bool LoggedIn = false;
    QString ErrorMsg;
    qint64 UserMoney = 0;    // the balance in units of 1/10000 yuan
};

// The sign-up's data, in the order the call sends them.
struct TMemberReg {
    QString UserName, Password, Captcha, RealName, Mobile, Identity, Province, SoftID, Agent, Sex, Question,
        Answer, Email, QQ, Address, Phone;
};

// One proxy purchase.
struct TProxyBuy {
    QString UserName;
    QString PasswordDigest;
    QString LotType;
    QString PlayType = QStringLiteral("1");
    QString Expect;       // the issue
    qint64 ZhuShu = 0;    // single bets
    qint64 BeiShu = 0;    // multiple
    qint64 BaseMoney = 2; // yuan per bet
    QString FileOrCode;   // the bet texts
    int IsAdd = 0;
};

namespace unt_daigou {

// Reads the service root and the message key from the online configuration and creates the pool.
// Calls start the module themselves when nobody did; a second start changes nothing.
void ModuleStart();
void ModuleEnd();
bool Started();

// The service root (trailing "/" dropped) + "/client/rbc.svc", + "/client/yzm.yzm".
QString ServiceUrl();
QString CaptchaUrl();
QString MessageKey();
TdgPooler& DgPooler();

// The stored key text: Base64, then RC4 under the SHA-1 digest of the pass phrase.
QString DecipherKey(const QString& cipherText, const QString& passPhrase);

// A connection's answer to a request: the envelope, and when it was accepted the inner answer.
struct TCallResult {
    IdgMsgXml Envelope;
    std::shared_ptr<TdgRespXml> Inner;
    bool Accepted() const { return Envelope && Envelope->IsOk(); }
    // What the user is told about a refused envelope: the service's description, else what went
    // wrong on the way.
    QString RefusedText() const;
};
TCallResult Call(const TdgReqXml& request);

// The request of each call, as it goes out.
TdgReqXml CheckUserNameRequest(const QString& name);
TdgReqXml MemberLoginRequest(const QString& name, const QString& password, const QString& captcha,
                             const QString& softId);
TdgReqXml RegisterMemberRequest(const TMemberReg& m);
TdgReqXml GetBalanceRequest(const QString& name, const QString& passwordDigest);
TdgReqXml SubmitProxyBuyRequest(const TProxyBuy& b);

// True when the name is free; text: the service's words (on a refused envelope, why it was).
bool CheckUserName(const QString& name, QString& text);
// "Result=...;UserID=...;UserName=...;ErrorMsg=...;usermoney=..."
QString MemberLogin(const QString& name, const QString& password, const QString& captcha, const QString& softId);
bool RegisterMember(const TMemberReg& member, QString& error);
// The "money" of the answer's first child; "-1" when the query failed (error says why).
QString GetBalance(const QString& name, const QString& passwordDigest, QString* error = nullptr);
bool SubmitProxyBuy(const TProxyBuy& buy, QString& error);
// The captcha picture's bytes (cookies go to the pool's store); false when it could not be had.
bool GetCaptchaImage(QByteArray& stream);

// The service's lottery type of a program lottery id; an id not in the table leaves out as it was.
void GetLotTypeCode(int lotId, QString& out);
QString GetLotTypeCode(int lotId);

// The most single bets one purchase message may carry.
qint64 MaxBetsPerPurchase();

// Money in units of 1/10000 yuan, read exactly from a decimal text ("123.45", "-0.5", " 7 ");
// 0 and false for anything else (or an amount beyond 64 bits); the fifth decimal rounds.
qint64 MoneyUnits(const QString& text, bool* ok = nullptr);
// Units as yuan with that many decimals (rounded half away from zero): 1234500 -> "123.45".
QString MoneyText(qint64 units, int decimals = 2);

} // namespace unt_daigou
} // namespace dv
