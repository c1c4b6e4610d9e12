/*
 * Asks the data server for pop-up messages and turns its answer into a list of records. The
 * address comes from RequestUrl, goes in through SetRequest and is fetched once by Execute, in
 * that order. A failed fetch and an answer without usable records both end silently, and the
 * object deletes itself either way.
 */
#include "unt_MsnDown.h"

#include "unt_DownFile.h"
#include "unt_NetHttp.h"

namespace dv {

TMsnDownThread::TMsnDownThread(QObject* context) : QObject(context) {}
// Defined here because the header only declares TNetCall, and call_ needs the complete type to
// delete it.
TMsnDownThread::~TMsnDownThread() = default;

QString TMsnDownThread::RequestUrl(const QString& root, const TMsnRequest& r) {
    // Names and dates may hold characters that would end a value ("&", "=", blanks): every value
    // goes out encoded, which the server reads back as the same text.
    TNetQuery q;
    // A screen of 1920 by 1080 goes out as "1920*1080", since EncodeValue leaves the star as it
    // is.
    q.Add(QStringLiteral("softid"), QStringLiteral("89"))
        .Add(QStringLiteral("ver"), QStringLiteral("1.13"))
        .Add(QStringLiteral("isbeta"), QStringLiteral("0"))
        .Add(QStringLiteral("username"), r.UserName)
        .Add(QStringLiteral("agent"), r.AgentName)
        .Add(QStringLiteral("LotID"), QStringLiteral("23529"))
        .Add(QStringLiteral("udata"), r.LastDate)
        .Add(QStringLiteral("NetAddr"), r.NetAddr)
        .Add(QStringLiteral("UserPixel"), QStringLiteral("%1*%2").arg(r.Screen.width()).arg(r.Screen.height()))
        .Add(QStringLiteral("OperSystem"), qint64(r.OsCode));
    return root + QStringLiteral("data/Soft/SoftPopMessage.asp?") + q.Text();
}

QString TMsnDownThread::DefaultLastDate(const QDate& today) { return today.addDays(-5).toString(QStringLiteral("yyyy-MM-dd")); }

// "News|a$_$b|" gives the title "News", the text "a" and "b" on two lines, and homePage as url.
// What follows the second bar belongs to the url, further bars included.
TArrMessRec TMsnDownThread::ParseMessages(const QString& text, const QString& homePage) {
    TArrMessRec out;
    for (const QString& record : text.split(QStringLiteral("@_@"))) {
        const qsizetype bar1 = record.indexOf(u'|');
        if (bar1 < 0) continue;
        const qsizetype bar2 = record.indexOf(u'|', bar1 + 1);
        if (bar2 < 0) continue;
        TMessRec m;
        m.Title = record.left(bar1).trimmed();
        m.Text = record.mid(bar1 + 1, bar2 - bar1 - 1);
        if (m.Text.isEmpty()) continue;
        m.Text.replace(QStringLiteral("$_$"), QStringLiteral("\r\n"));
        m.Url = record.mid(bar2 + 1).trimmed();
        // The converted address serves the test alone; a good url is kept as the server wrote it.
        if (m.Url.isEmpty() || !TNetUrl::IsWebUrl(TNetUrl::FromText(m.Url))) m.Url = homePage;
        out.append(m);
    }
    return out;
}

void TMsnDownThread::SetRequest(const QString& url, Callback callback, const QString& homePage) {
    url_ = url;
    callback_ = std::move(callback);
    home_ = homePage;
}

void TMsnDownThread::Execute() {
    call_ = std::make_unique<TNetCall>(TDownFile::TextRequest(url_));
    connect(call_.get(), &TNetCall::Finished, this, [this] {
        const TNetResult& r = call_->Result();
        const TArrMessRec list = r.Ok() ? ParseMessages(TNet::Text(r.Body), home_) : TArrMessRec();
        call_.release()->deleteLater();
        if (!list.isEmpty() && callback_) callback_(int(list.size()), list);
        deleteLater();
    });
    call_->Start();
}

} // namespace dv
