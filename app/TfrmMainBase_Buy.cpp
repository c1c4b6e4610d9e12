// The main window's member and purchase pieces: login and sign-up, the member pages of the
// purchase site, the purchase menus, the proxy purchase through the confirmation, the balance and
// the hand-off of the result list to the purchase client.
#include "TfrmMainBase.h"

#include "TfrmBuyConfirm2.h"
#include "TfrmLogin.h"
#include "TfrmNewUser.h"
#include "TfraResultSide.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ProgressSink.h"
#include "unt_ShareFunc.h"
#include "unt_SoftReg.h"
#include "unt_BuyClient.h"
#include "unt_WaitCursor.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

namespace dv {
namespace {

// The purchase menus: kind, menu object name, settings key.
struct TBuyMenuDef {
    // Object name given to the sub-menu by its ">" entry in kMenus; the two spellings have to
    // agree or BuildBuyMenu finds no menu.
    const char* menu;
    // Key in the SYSTEM section of the settings, holding the whole item list of this menu as one
    // string.
    const char* key;
};
// The position is the kind passed to BuildBuyMenu: 0 is mnuBuyFc, 1 mnuBuyTc, 2 mnuBuyZc and 3
// mnuBuyKp. Reordering the rows changes what callers get.
const TBuyMenuDef kBuyMenus[] = {
    {"mnuBuyFc", "BuyFcUrl"},
    {"mnuBuyTc", "BuyTcUrl"},
    {"mnuBuyZc", "BuyZcUrl"},
    {"mnuBuyKp", "BuyKpUrl"},
};

// The numbers of one zone: every item a number in the range, none twice, at least `count`.
bool zoneOk(const QString& text, int count, int low, int high) {
    // Blanks and commas both separate, in runs of any length, so "01 02, 03" gives three items and
    // a trailing blank adds no empty one.
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    // Only a lower bound: more numbers than `count` are accepted, as in a multiple selection.
    if (items.size() < count) return false;
    QSet<int> seen;
    for (const QString& item : items) {
        bool ok = false;
        const int n = item.toInt(&ok);
        // Duplicates are compared as numbers, so "5" and "05" clash. With count 2 and range 1 to
        // 12, "03 12" passes, while "03 13" fails on the range and "03 x" on the conversion.
        if (!ok || n < low || n > high || seen.contains(n)) return false;
        seen.insert(n);
    }
    return true;
}

} // namespace

// Both ways of handing bets to the purchase client name this one file, so actBuyOnlineExecute
// rewrites it before it contacts the client.
QString TfrmMainBase::BuyChipFile() { return TAppPath::Resolve(QStringLiteral("TempChip.dat")); }

QString TfrmMainBase::SaleUrlRoot() const { return ctx_->SaleUrlRoot; }

// Shows only the login state; after a successful RefreshBalance the same label holds the balance
// until this runs again.
void TfrmMainBase::ShowMemberStatus() {
    const TCurUserInfo& u = ctx_->CurUser;
    stpUserID_->setText(u.LoggedIn ? u.UserName + QStringLiteral(" 已登录.") : QStringLiteral("未登录."));
}

// Makes sure a member is logged in and opens the dialog if not. With force the dialog opens even
// for a member already logged in, which is how the login button allows a change of member.
bool TfrmMainBase::CheckMemberLogin(bool force) {
    if (ctx_->CurUser.LoggedIn && !force) return true;
    TfrmLogin::SetAdHostUrl(ctx_->AdPage);
    TfrmLogin::Execute(ctx_->CurUser, QString(), QString(), this);
    ShowMemberStatus();
    // The answer comes from CurUser after the dialog, not from the dialog's own result.
    return ctx_->CurUser.LoggedIn;
}

void TfrmMainBase::btnLoginClick() { CheckMemberLogin(true); }

void TfrmMainBase::btnRegUserClick() {
    QString name, password;
    TfrmNewUser::Execute(name, password, this);
}

// Builds the address of a member page from the current member. urlType and act select the page:
// the action actAddMoney, with tag 1001 and hint "UserInfo", gives urltype=1001 and act=UserInfo.
// Callers check the login first, since the member fields are taken as they are.
QString TfrmMainBase::MemberPageUrl(int urlType, const QString& act) const {
    const TCurUserInfo& u = ctx_->CurUser;
    return SaleUrlRoot() + QStringLiteral("/user/pathgoto.go?softid=89&userid=%1&username=%2&password=%3&urltype=%4&act=%5")
                               .arg(u.UserID)
                               .arg(TShareFunc::UrlEncode(u.UserName), u.PasswordDigest)
                               .arg(urlType)
                               .arg(TShareFunc::UrlEncode(act));
}

// Serves actBuyLot and actGuoGuan, whose tags are 0: the urltype is the current lottery's id, and
// the hint tells the two pages apart.
void TfrmMainBase::actBuyLotExecute(QAction* sender) {
    if (!CheckMemberLogin(false) || !sender) return;
    TShareFunc::OpenLink(MemberPageUrl(LotteryInfo.LotID, sender->property("Hint").toString()));
}

// Same path as actBuyLotExecute, but the urltype is the action's own tag. That lets it serve the
// account pages, actBuyDlt and the items made by BuildBuyMenu alike.
void TfrmMainBase::actAddMoneyExecute(QAction* sender) {
    if (!CheckMemberLogin(false) || !sender) return;
    TShareFunc::OpenLink(MemberPageUrl(sender->data().toInt(), sender->property("Hint").toString()));
}

// Rebuilds one purchase menu from its settings string, a list of "code|caption" items separated by
// ";". It can be called again after the settings change, because the old items are removed first.
// An unknown kind or a menu that is not found leaves everything unchanged.
void TfrmMainBase::BuildBuyMenu(int kind) {
    if (kind < 0 || kind >= int(std::size(kBuyMenus))) return;
    auto* menu = findChild<QMenu*>(QString::fromLatin1(kBuyMenus[kind].menu));
    if (!menu) return;
    const QString value = ::IniFile ? ::IniFile->ReadString("SYSTEM", QString::fromLatin1(kBuyMenus[kind].key), QString())
                                    : QString();
    // actions() returns a list by value, so removing entries inside the loop does not disturb it.
    // The deletion is deferred to the event loop, while the removal from the menu is immediate.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        a->deleteLater();
    }
    // Depends on the raw string: without a setting the sub-menu disappears from its parent.
    menu->menuAction()->setVisible(!value.isEmpty());
    for (const QString& raw : value.split(u';')) {
        const QString item = raw.trimmed();
        const qsizetype bar = item.indexOf(u'|');
        // "12|A; |B;x|C" yields a single item with code 12: "|B" has its bar at position 0 and "x"
        // is no number. An empty setting splits into one empty item, which ends here with bar -1.
        if (bar < 1) continue;  // the "|" must follow a code
        bool ok = false;
        const int code = item.left(bar).trimmed().toInt(&ok);
        if (!ok) continue;
        auto* a = new QAction(item.mid(bar + 1).left(200), menu);
        a->setObjectName(QStringLiteral("%1_%2").arg(menu->objectName()).arg(code));
        // Data and "Hint" are filled like tag and hint in kActions, so actAddMoneyExecute can
        // treat the item as one of the table's actions.
        a->setData(code);
        a->setProperty("Hint", QStringLiteral("DaiGou"));
        connect(a, &QAction::triggered, this, [this, a] {
            // These items are connected directly and do not pass through Trigger, so a running job
            // has to be checked for here.
            if (TJobScope::Running()) return;
            actAddMoneyExecute(a);
        });
        menu->addAction(a);
    }
}

// Each line has to split into a front and a back zone, and both have to fit the current lottery's
// limits; the first bad line ends the check. An empty list passes, and ShowBuyConfirm then turns
// it down for its count of 0.
bool TfrmMainBase::CheckChipFormat(const QStringList& lines) {
    for (const QString& line : lines) {
        QString front, back;
        if (!TAChipFuncBase::SplitChipStr(line, front, back)) return false;
        if (!zoneOk(front, LotteryInfo.FrontCount, LotteryInfo.FrontMin, LotteryInfo.FrontMax)) return false;
        if (!zoneOk(back, LotteryInfo.BackCount, LotteryInfo.BackMin, LotteryInfo.BackMax)) return false;
    }
    return true;
}

// Checks multiple, count and limit in this order, each with its own message, and then runs the
// confirmation dialog for one issue. The dialog's result decides whether the top-up page opens or
// the balance is read again.
void TfrmMainBase::ShowBuyConfirm(const QString& chipText, qint64 chipCount, int multiple) {
    if (multiple <= 0) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，投注倍数必须大于0，请重新选择投注倍数！"), this);
        return;
    }
    if (chipCount <= 0) {
        TShareFunc::ShowInfoBox(QStringLiteral("投注号码格式不对，请检查后再次提交！"), this);
        return;
    }
    const qint64 cap = unt_daigou::MaxBetsPerPurchase();
    if (chipCount > cap) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，一次代购最多只能提交 %1 注，请分批提交！").arg(cap), this);
        return;
    }
    TLotBuyInfo info;
    info.LotID = LotteryInfo.LotID;
    info.ChipText = chipText;
    info.ChipCount = chipCount;
    info.Issue = CurIssue;
    info.IssueCount = 1;
    info.Multiple = multiple;
    // A bet costs 2, so 5 bets at multiple 3 come to 3 * 5 * 2 = 30.
    info.Money = qint64(multiple) * chipCount * 2;
    int result = 0;
    {
        // One purchase at a time: no other job, and the purchase buttons are off meanwhile.
        TJobScope job;
        QList<QAction*> off;
        for (const char* n : {"actFsDaiGou", "actDsDaiGou"})
            if (QAction* a = Action(QString::fromLatin1(n)); a && a->isEnabled()) {
                // Only actions that were enabled are switched off and remembered, so one that was
                // already disabled before stays so afterwards.
                a->setEnabled(false);
                off << a;
            }
        result = TfrmBuyConfirm2::Execute(info, 0, ctx_->CurUser, this);
        for (QAction* a : off) a->setEnabled(true);
    }
    // Runs after the block has closed, when the job has ended and the buttons are back on, so the
    // follow-up does not count as part of the purchase.
    if (result == TfrmBuyConfirm2::TopUp) RunAction("actAddMoney");
    else if (result == TfrmBuyConfirm2::Bought) RefreshBalance();
}

// Asks the server for the balance and shows it next to the member's name. A reported error, an
// EDgError and an unreadable answer all end up in `error` and share one message box.
void TfrmMainBase::RefreshBalance() {
    TCurUserInfo& u = ctx_->CurUser;
    QString error, text;
    try {
        // Lives inside the try block, so the wait cursor is gone before an error box appears.
        TWaitCursor wait;
        text = unt_daigou::GetBalance(u.UserName, u.PasswordDigest, &error);
    } catch (const EDgError& e) {
        error = e.Message();
    }
    bool ok = error.isEmpty();
    qint64 units = 0;
    if (ok) {
        const qsizetype yen = text.indexOf(QChar(0xFFE5)); // "￥"
        // Takes the part after the "￥", or the whole text without one, and drops the thousands
        // commas: "￥1,234.50" is parsed as "1234.50". The removal works on a temporary, so the
        // error message can still quote the full answer.
        units = unt_daigou::MoneyUnits((yen < 0 ? text : text.mid(yen + 1)).remove(u','), &ok);
        if (!ok) error = QStringLiteral("服务器返回的余额无法识别：") + text;
    }
    if (!ok) {
        // The balance shown stays what it was.
        TShareFunc::ShowErrorBox(QStringLiteral("查询帐户余额失败：") + error, this);
        return;
    }
    u.UserMoney = units;
    stpUserID_->setText(u.UserName + QStringLiteral(" 余额：￥") + unt_daigou::MoneyText(units, 2));
}

// Hands the result list to the purchase client in steps: write the file, offer it to a running
// client, else start the installed one, else offer the download. Without results it falls back to
// the actBuyLot page.
void TfrmMainBase::actBuyOnlineExecute() {
    TChipStream* s = ctx_->ResultStream.get();
    if (!s || !s->HasChips(false)) {
        RunAction("actBuyLot");
        return;
    }
    const QString file = BuyChipFile();
    {
        // Covers only the writing of the file; both scopes end before the client is contacted.
        TJobScope job;
        TWaitCursor wait;
        QString error;
        if (!TBuyClient::WriteChipFile(*s, file, &error)) {
            TShareFunc::ShowErrorBox(QStringLiteral("无法写入文件 %1：%2").arg(file, error), this);
            return;
        }
    }
    const int lotId = LotteryInfo.LotID;
    // A running client is asked first, so that no second one is started; the window steps aside
    // only when the client reports that it took the bets.
    if (TBuyClient::SendCopyData(TBuyClient::CopyDataText(lotId, CurIssue, file)) == TBuyClient::kTookBets) {
        showMinimized();
        return;
    }
    const QString client = TSoftReg::GetBuyClientPath();
    if (!client.isEmpty() && QFileInfo::exists(client)) {
        if (!TBuyClient::Start(client, TBuyClient::CommandLine(lotId, CurIssue, file)))
            TShareFunc::ShowInfoBox(QStringLiteral("对不起，您没有安装《zuvuruvov》程序！"), this);
        return;
    }
    if (TShareFunc::AskBox(QStringLiteral("您没有安装《zuvuruvov》程序，要立即下载安装吗？"), QMessageBox::Yes | QMessageBox::No,
                           this)
        == QMessageBox::Yes)
        TShareFunc::OpenLink(ctx_->ServerRoot + QStringLiteral("down/cpdg/downcpdg.asp?lotid=%1").arg(lotId));
}

// Sends the result list to a proxy purchase. Login comes first, then the list is un-combined,
// measured, turned into text and checked, and ShowBuyConfirm takes over.
void TfrmMainBase::actDsDaiGouExecute(int multiple) {
    if (!CheckMemberLogin(false)) return;
    TChipStream* s = ctx_->ResultStream.get();
    if (!s || !s->HasChips(true)) return;
    // Has to come before the count and the texts are read, as both are meant to describe single
    // bets.
    if (ResultSide()) ResultSide()->actResultUnCombineExecute();
    // Checked before the text lines are built, which spares that work for a list that is too long.
    if (s->TotalBets > unt_daigou::MaxBetsPerPurchase()) {
        TShareFunc::ShowInfoBox(
            QStringLiteral("对不起，一次代购最多只能提交 %1 注，请分批提交！").arg(unt_daigou::MaxBetsPerPurchase()), this);
        return;
    }
    QStringList lines;
    s->GetChipTexts(lines, false);
    if (!CheckChipFormat(lines)) {
        TShareFunc::ShowInfoBox(QStringLiteral("投注号码格式不对，请检查后再次提交！"), this);
        return;
    }
    // Each line counts as one bet, so the number of lines is the bet count; the bets are joined
    // with ";" into one text.
    ShowBuyConfirm(lines.join(u';'), lines.size(), multiple);
}

// Binds the purchase actions to their handlers by name. It needs the status bar labels, as it
// writes the first login text itself.
void TfrmMainBase::BindBuyActions() {
    SetActionHandler("actLogin", [this] { btnLoginClick(); });
    SetActionHandler("actRegUser", [this] { btnRegUserClick(); });
    for (const char* n : {"actBuyLot", "actGuoGuan"})
        SetActionHandler(QString::fromLatin1(n), [this, n] { actBuyLotExecute(Action(QString::fromLatin1(n))); });
    // One handler serves all six; the action is looked up again when it runs and supplies its tag
    // and hint.
    for (const char* n : {"actAddMoney", "actTakeMoney", "actAccountDetails", "actChipRec", "actUserInfo", "actBuyDlt"})
        SetActionHandler(QString::fromLatin1(n), [this, n] { actAddMoneyExecute(Action(QString::fromLatin1(n))); });
    SetActionHandler("actBuyOnline", [this] { actBuyOnlineExecute(); });
    SetActionHandler("actDsDaiGou", [this] { actDsDaiGouExecute(1); });
    stpUserID_->setText(QStringLiteral("未登录."));
    // The pop-up request names the member logged in, else the one remembered.
    SetMemberNameSource([this] {
        return ctx_ && ctx_->CurUser.LoggedIn ? ctx_->CurUser.UserName : TfrmLogin::GetLastUser();
    });
}

} // namespace dv
