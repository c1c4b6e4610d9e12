/*
 * Runs the dialog that registers a new member with the purchase service. The constructor builds
 * the form and its input filters, and the first showEvent fills the province list and the agent
 * and queues the captcha. btnRegisterClick trims the main edits, has CheckName ask the service
 * about the name, lets CollectProblems check the other entries, and only then calls
 * RegisterMember. Any failure leaves the dialog open with its entries; success stores the name and
 * password and accepts. Execute wraps this in a modal call and hands both values to the caller.
 */
#include "TfrmNewUser.h"

#include "TfrmLogin.h"
#include "unt_AgentFile.h"
#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_OnlineConfig.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"
#include "unt_WaitCursor.h"
#include "unt_daigou.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {
namespace {

// Used twice: eventFilter swallows these characters as they are typed, and the constructor's
// cleanName removes those that arrive another way, such as by pasting.
const QString kNameRefused = QStringLiteral(" &/;\\");

// The edits of digits (and "-", "X", "x").
bool isDigitKey(const QString& t) {
    // isDigit() also accepts digits of other scripts, hence the limit to code points below 128. An
    // empty text passes, so eventFilter deals with that case before calling.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'X' && c != u'x') return false;
    return true;
}

// Full-width digits (and, in the mobile number, the full-width hyphen) in their ASCII form.
QString halfWidth(const QString& t, bool hyphen) {
    QString s = t;
    for (QChar& c : s) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (hyphen && c.unicode() == 0xFF0D) c = u'-';
    }
    return s;
}

// Replaces the text and moves the cursor left by the number of characters lost, counting them as
// standing before it, as just typed or pasted ones do. With "ab c" and the cursor at 3, removing
// the space gives 3 - (4 - 3) = 2, still between b and c. The early return matters: setText emits
// textChanged again, and the handlers that call this would otherwise go round without end.
void setTextKeepingCursor(QLineEdit* e, const QString& t) {
    if (e->text() == t) return;
    const int pos = e->cursorPosition() - int(e->text().size() - t.size());
    e->setText(t);
    e->setCursorPosition(std::max(0, std::min(pos, int(t.size()))));
}

} // namespace

// Length in GBK bytes, the unit of the edit limits and of the minimum lengths. "abcd" counts 4,
// and so do two Chinese characters, so both satisfy a minimum of 4.
int TfrmNewUser::GbkLength(const QString& text) { return int(TTextFile::ToGbk(text).size()); }

QStringList TfrmNewUser::Provinces() {
    // The comma closing the first literal is needed, because the compiler joins the two literals
    // and the names on either side would otherwise merge. The chosen entry is sent to the service
    // as it is spelled here.
    return QString::fromUtf8("安徽,北京,福建,甘肃,广东,广西,贵州,海南,河北,河南,黑龙江,湖北,湖南,吉林,江苏,江西,辽宁,内蒙古,"
                             "宁夏,青海,山东,山西,陕西,上海,四川,台湾,天津,西藏,新疆,云南,浙江,重庆,香港,澳门")
        .split(u',');
}

// The key in the settings file takes precedence; the shipped key serves when that entry is missing
// or no settings file is loaded. TAgentFile then turns the key into the name.
QString TfrmNewUser::GetAgentName() {
    const QString shipped = TOnlineConfig::AgentKey();
    return TAgentFile::GetAgentName(::IniFile ? ::IniFile->ReadString("SYSTEM", "AgentKey", shipped) : shipped);
}

// Creates a named edit; a maxBytes of 0 means no limit, as for the agent and the captcha.
QLineEdit* TfrmNewUser::addEdit(const char* name, int maxBytes) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (maxBytes > 0) {
        // setMaxLength counts characters, so it is only a first bound. With a limit of 16, nine
        // Chinese characters pass it but take 18 bytes, and the handler below cuts the last one to
        // reach 16. Cutting sets the text and triggers the handler again, which then finds the
        // text within the limit and returns.
        e->setMaxLength(maxBytes);
        // The limit counts GBK bytes, as the service does: a Chinese character takes two.
        connect(e, &QLineEdit::textChanged, e, [e, maxBytes] {
            QString t = e->text();
            if (GbkLength(t) <= maxBytes) return;
            while (!t.isEmpty() && GbkLength(t) > maxBytes) t.chop(1);
            setTextKeepingCursor(e, t);
        });
    }
    return e;
}

TfrmNewUser::TfrmNewUser(QWidget* parent) : TfrmBase(parent) {
    setObjectName("frmNewUser");
    setWindowTitle(QStringLiteral("注册新用户 . . ."));
    setProperty("HelpContext", help::NewUser);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    edtUserName = addEdit("edtUserName", 16);
    edtEmail = addEdit("edtEmail", 50);
    edtPassword = addEdit("edtPassword", 20);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword2 = addEdit("edtPassword2", 20);
    edtPassword2->setEchoMode(QLineEdit::Password);
    edtMobile = addEdit("edtMobile", 14);
    edtPhone = addEdit("edtPhone", 30);
    edtFax = addEdit("edtFax", 30);
    edtAddress = addEdit("edtAddress", 200);
    edtRealName = addEdit("edtRealName", 20);
    edtMsn = addEdit("edtMsn", 50);
    edtQQ = addEdit("edtQQ", 20);
    edtQuestion = addEdit("edtQuestion", 50);
    edtAnswer = addEdit("edtAnswer", 50);
    edtIdentity = addEdit("edtIdentity", 18);
    edtAgent = addEdit("edtAgent", 0);
    cbxProvince = new QComboBox(this);
    cbxProvince->setObjectName("cbxProvince");
    rdbMale = new QRadioButton(QStringLiteral("男"), this);
    rdbMale->setObjectName("rdbMale");
    rdbMale->setChecked(true);
    rdbFemale = new QRadioButton(QStringLiteral("女"), this);
    rdbFemale->setObjectName("rdbFemale");
    chkAge18 = new QCheckBox(QStringLiteral("我已年满18岁"), this);
    chkAge18->setObjectName("chkAge18");
    chkAge18->setChecked(true);
    chkAccept = new QCheckBox(QStringLiteral("我接受会员服务条款(&A)"), this);
    chkAccept->setObjectName("chkAccept");
    edtCheckCode = addEdit("edtCheckCode", 0);
    edtCheckCode->setMaximumWidth(80);
    imgCheckCode = TfrmLogin::NewCaptchaPicture(this);
    btnCheckName = new QPushButton(QStringLiteral("检测是否已被注册"), this);
    btnCheckName->setObjectName("btnCheckName");
    btnRegister = new QPushButton(QStringLiteral("注 册(&R)"), this);
    btnRegister->setObjectName("btnRegister");
    btnRegister->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
    btnCancel->setObjectName("btnCancel");
    btnViewTerms = new QPushButton(QStringLiteral("查看"), this);
    btnViewTerms->setObjectName("btnViewTerms");
    // Buttons in a QDialog are auto-default, so a focused one would take over Enter. Turning that
    // off keeps Enter with btnRegister.
    for (QPushButton* b : {btnCheckName, btnRegister, btnCancel, btnViewTerms}) b->setAutoDefault(false);
    btnRegister->setDefault(true);

    auto* lay = new QVBoxLayout(this);
    // The dialog keeps to the size its layout asks for and cannot be resized by the user.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    // The edits and labels are created as children of the dialog; adding them to one of these
    // grids moves them under its group box.
    auto group = [this](const QString& title) {
        auto* g = new QGroupBox(title, this);
        auto* grid = new QGridLayout(g);
        grid->setHorizontalSpacing(8);
        return std::make_pair(g, grid);
    };
    auto label = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };

    auto [acct, a] = group(QStringLiteral("帐户信息（带 * 号的必须填写）"));
    a->addWidget(label("* 用户名："), 0, 0);
    a->addWidget(edtUserName, 0, 1);
    a->addWidget(btnCheckName, 0, 2, 1, 2);
    a->addWidget(label("* 密　码："), 1, 0);
    a->addWidget(edtPassword, 1, 1);
    a->addWidget(label("* 确认密码："), 1, 2);
    a->addWidget(edtPassword2, 1, 3);
    a->addWidget(label("密码问题："), 2, 0);
    a->addWidget(edtQuestion, 2, 1);
    a->addWidget(label("问题答案："), 2, 2);
    a->addWidget(edtAnswer, 2, 3);
    a->addWidget(label("* Email："), 3, 0);
    a->addWidget(edtEmail, 3, 1);
    a->addWidget(label("代理商："), 3, 2);
    a->addWidget(edtAgent, 3, 3);
    lay->addWidget(acct);

    auto [pers, p] = group(QStringLiteral("个人资料"));
    p->addWidget(label("* 真实姓名："), 0, 0);
    p->addWidget(edtRealName, 0, 1);
    auto* sex = new QHBoxLayout;
    sex->addWidget(rdbMale);
    sex->addWidget(rdbFemale);
    sex->addStretch(1);
    p->addWidget(label("性　别："), 0, 2);
    p->addLayout(sex, 0, 3);
    p->addWidget(label("* 身份证号："), 1, 0);
    p->addWidget(edtIdentity, 1, 1);
    p->addWidget(label("* 所在区域："), 1, 2);
    p->addWidget(cbxProvince, 1, 3);
    p->addWidget(label("* 手机号码："), 2, 0);
    p->addWidget(edtMobile, 2, 1);
    p->addWidget(label("联系电话："), 2, 2);
    p->addWidget(edtPhone, 2, 3);
    p->addWidget(label("传　真："), 3, 0);
    p->addWidget(edtFax, 3, 1);
    p->addWidget(label("QQ："), 3, 2);
    p->addWidget(edtQQ, 3, 3);
    p->addWidget(label("MSN："), 4, 0);
    p->addWidget(edtMsn, 4, 1);
    p->addWidget(label("联系地址："), 5, 0);
    p->addWidget(edtAddress, 5, 1, 1, 3);
    lay->addWidget(pers);

    auto* code = new QHBoxLayout;
    code->addWidget(label("* 验证码："));
    code->addWidget(edtCheckCode);
    code->addWidget(imgCheckCode);
    code->addSpacing(16);
    code->addWidget(chkAge18);
    code->addStretch(1);
    lay->addLayout(code);
    auto* terms = new QHBoxLayout;
    terms->addWidget(chkAccept);
    terms->addWidget(btnViewTerms);
    terms->addStretch(1);
    terms->addWidget(btnRegister);
    terms->addWidget(btnCancel);
    lay->addLayout(terms);
    // findChildren searches recursively, so it also reaches the edits now inside the group boxes.
    // The captcha edit is set apart because its maximum width is 80, below the 150 given to the
    // others.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setMinimumWidth(e == edtCheckCode ? 60 : 150);

    // Key filters: the name refuses five characters and Enter moves on; the number edits take
    // digits, "-", "X" and "x".
    edtUserName->installEventFilter(this);
    for (QLineEdit* e : {edtMobile, edtPhone, edtFax, edtQQ, edtIdentity}) e->installEventFilter(this);
    imgCheckCode->installEventFilter(this);
    // The key filter sees key presses only; text that is pasted in is cleaned here once it has
    // changed.
    auto cleanName = [this] {
        QString t = edtUserName->text();
        for (QChar c : kNameRefused) t.remove(c);
        setTextKeepingCursor(edtUserName, t);
    };
    for (QLineEdit* e : {edtUserName, edtEmail, edtAddress, edtRealName, edtMsn, edtQuestion, edtAnswer})
        connect(e, &QLineEdit::textChanged, this, cleanName);
    // The conversion swaps characters one for one, so the length and the cursor stay the same. A
    // full-width hyphen becomes "-" in the mobile number and is left alone in the other three.
    for (QLineEdit* e : {edtMobile, edtPhone, edtFax, edtIdentity})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { setTextKeepingCursor(e, halfWidth(e->text(), e == edtMobile)); });

    connect(btnCheckName, &QPushButton::clicked, this, &TfrmNewUser::btnCheckNameClick);
    connect(btnRegister, &QPushButton::clicked, this, &TfrmNewUser::btnRegisterClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnViewTerms, &QPushButton::clicked, this,
            [] { TShareFunc::OpenLink(TOnlineConfig::Value("Service", "Terms")); });
    layout()->activate(); // the window has its size before it is first shown
}

void TfrmNewUser::showEvent(QShowEvent* e) {
    TfrmBase::showEvent(e);
    if (shown_) return;
    shown_ = true;
    TModalSeam::CentreOn(this, nullptr);
    cbxProvince->clear();
    cbxProvince->addItems(Provinces());
    // Filling an empty combo box selects its first entry. Clearing the selection makes the user
    // choose, and CollectProblems takes an index below 0 as no choice made.
    cbxProvince->setCurrentIndex(-1);
    const QString agent = GetAgentName();
    edtAgent->setText(agent);
    // The agent can be edited only while it is the default one; any other configured agent is
    // shown but locked.
    edtAgent->setEnabled(agent == QLatin1String(kDefaultAgent));
    // The captcha once the window is up: its fetch lets events run, which must not happen
    // while the window is still being shown.
    QTimer::singleShot(0, this, &TfrmNewUser::LoadCaptcha);
}

// The result is not needed: when no captcha came the picture is cleared, and a click on it tries
// again.
void TfrmNewUser::LoadCaptcha() { TfrmLogin::ShowCaptcha(imgCheckCode); }

bool TfrmNewUser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgCheckCode && event->type() == QEvent::MouseButtonRelease) {
        LoadCaptcha();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return TfrmBase::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == edtUserName) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Consuming Enter here moves on to the next field; passed on, it would press the
            // default button and start the registration.
            focusNextChild();
            return true;
        }
        for (QChar c : k->text())
            if (kNameRefused.contains(c)) return true;
        return false;
    }
    // The number edits: characters other than these are swallowed; editing keys pass.
    const QString t = k->text();
    // Keys without text, such as the arrows, and those giving a control character, such as
    // Backspace or Ctrl+V, go through to the edit.
    if (t.isEmpty() || !t.at(0).isPrint()) return false;
    return !isDigitKey(t);
}

// Tests run from cheap to costly: empty, too short, reserved words, and last the call to the
// service. showMessages silences the refusals, but a failed call is reported in either case.
// reportFree is set only by the check button, so that registering is not interrupted by a message
// that the name is free.
bool TfrmNewUser::CheckName(bool showMessages, bool reportFree) {
    // The trimmed name is written back, so the name that was checked is also the one
    // btnRegisterClick later sends.
    const QString name = edtUserName->text().trimmed();
    edtUserName->setText(name);
    auto refuse = [&](const char* text, bool focus) {
        if (showMessages) TShareFunc::ShowWarningBox(QString::fromUtf8(text), this);
        if (focus) edtUserName->setFocus();
        return false;
    };
    if (name.isEmpty()) return refuse("对不起，您还没有填写用户名！", true);
    if (GbkLength(name) < 4) return refuse("对不起，用户名不能少于4个字符，请重新输入！", true);
    for (const char* bad : {"Vantiro", "vtr", "法轮", "共产党", "政府", "中央"})
        if (name.contains(QString::fromUtf8(bad))) return refuse("对不起，该用户名已被注册，请您选择其他用户名注册！", false);
    QString text;
    bool free = false;
    try {
        // The wait cursor lives inside the try block, so it is gone before a message box opens,
        // even when the call throws.
        TWaitCursor wait;
        free = unt_daigou::CheckUserName(name, text);
    } catch (const EDgError& e) {
        TShareFunc::ShowErrorBox(e.Message(), this);
        return false;
    }
    if (free && reportFree)
        TShareFunc::ShowInfoBox(QStringLiteral("此用户名暂无人注册，您可以尽快使用这个用户名注册！"), this);
    else if (!free && showMessages)
        TShareFunc::ShowInfoBox(text, this);
    return free;
}

void TfrmNewUser::btnCheckNameClick() {
    if (CheckName(true, true)) edtPassword->setFocus();
}

// Returns the line to show, or an empty string when length and birth date are acceptable. An
// 18-character number holds the date as YYYYMMDD from index 6; a 15-character one holds YYMMDD
// there, completed with "19", so "800215" becomes "19800215". Any other length, including an empty
// number, is invalid.
QString TfrmNewUser::IdCardProblem(const QString& number, int currentYear) {
    const QString invalid = QStringLiteral("●您所输入的身份证号码不正确，请重新输入。\r\n");
    QString date;
    if (number.size() == 18) date = number.mid(6, 8);
    else if (number.size() == 15) date = QStringLiteral("19") + number.mid(6, 6);
    else return invalid;
    bool okY = false, okM = false, okD = false;
    const int year = date.left(4).toInt(&okY), month = date.mid(4, 2).toInt(&okM), day = date.mid(6, 2).toInt(&okD);
    // toInt also accepts a sign, so a part like "-199" would pass as a year. Requiring ASCII
    // digits throughout rules that out.
    for (QChar c : date)
        if (!c.isDigit() || c.unicode() >= 128) okY = false;
    if (!okY || !okM || !okD) return invalid;
    // Age is the difference of the calendar years alone: with currentYear 2025, a birth year of
    // 2008 gives 17 and is refused, while 2007 gives 18 and passes. A year in the future gives a
    // negative age and gets the same under-age message.
    const int age = currentYear - year;
    if (age <= 17) return QStringLiteral("●您的年龄（身份证）未满18岁，不能购买彩票。\r\n");
    if (age > 150 || month < 1 || month > 12 || day < 1 || day > 31) return invalid;
    return {};
}

// Gathers every problem instead of stopping at the first, so the user sees them all in one box. An
// empty result means the form can be sent. focus may be null; otherwise it receives the widget of
// the last problem listed, or null when there is none.
QString TfrmNewUser::CollectProblems(QWidget** focus) {
    QString lines;
    QWidget* last = nullptr;
    auto add = [&](const QString& line, QWidget* w) {
        lines += line;
        last = w;
    };
    const QString pw = edtPassword->text();
    if (GbkLength(pw) < 4) add(QStringLiteral("●密码长度不能少于4位。\r\n"), edtPassword);
    // Only the second password is trimmed here, because btnRegisterClick has already trimmed the
    // first in its edit. Without that step a trailing space would make equal entries differ.
    if (pw != edtPassword2->text().trimmed())
        add(QStringLiteral("●两次输入的密码不一致，请重新输入您的确认密码。\r\n"), edtPassword2);
    // Four GBK bytes are two Chinese characters, the shortest real name accepted.
    if (GbkLength(edtRealName->text()) < 4)
        add(QStringLiteral("●真实姓名不能为空或您输入的真实姓名有误，请重新输入。\r\n"), edtRealName);
    const QString id = IdCardProblem(edtIdentity->text(), QDate::currentDate().year());
    if (!id.isEmpty()) add(id, edtIdentity);
    if (!chkAge18->isChecked()) add(QStringLiteral("●请确认您已年满18岁，否则无法注册。\r\n"), chkAge18);
    const QString mobile = edtMobile->text();
    // Hyphens count towards the ten characters, as the edit lets them in.
    if (mobile.size() < 10 || !(mobile.startsWith(u'0') || mobile.startsWith(u'1')))
        add(QStringLiteral("●请输入正确的手机号码。\r\n"), edtMobile);
    const QString mail = edtEmail->text();
    const qsizetype at = mail.indexOf(u'@'), dot = mail.indexOf(u'.');
    if (mail.isEmpty() || at < 1 || dot <= at)
        add(QStringLiteral("●Email地址不能为空或输入的Email地址格式不正确。\r\n"), edtEmail);
    if (cbxProvince->currentIndex() < 0) add(QStringLiteral("●请选择您所在的区域名称。\r\n"), cbxProvince);
    if (edtCheckCode->text().trimmed().isEmpty()) add(QStringLiteral("●请输入验证码。\r\n"), edtCheckCode);
    if (!chkAccept->isChecked()) add(QStringLiteral("●请选择接受会员服务条款，否则无法注册。\r\n"), chkAccept);
    if (focus) *focus = last;
    return lines;
}

void TfrmNewUser::btnRegisterClick() {
    // Trimming in the edits themselves lets the checks and the record sent below work on the same
    // text.
    for (QLineEdit* e : {edtUserName, edtPassword, edtAgent, edtMobile, edtIdentity}) e->setText(e->text().trimmed());
    // The name comes first: when it is refused or the service cannot be asked, CheckName has
    // already told the user and the other entries are not examined.
    if (!CheckName(true, false)) return;
    const QString agent = edtAgent->text().isEmpty() ? QString::fromLatin1(kDefaultAgent) : edtAgent->text();
    QWidget* focus = nullptr;
    const QString problems = CollectProblems(&focus);
    if (!problems.isEmpty()) {
        if (focus) focus->setFocus();
        TShareFunc::ShowInfoBox(problems, this);
        return;
    }
    // Filled only after all checks have passed. The captcha is trimmed here because its edit is
    // not among those trimmed above.
    TMemberReg m;
    m.UserName = edtUserName->text();
    m.Password = edtPassword->text();
    m.Captcha = edtCheckCode->text().trimmed();
    m.RealName = edtRealName->text();
    m.Mobile = edtMobile->text();
    m.Identity = edtIdentity->text();
    m.Province = cbxProvince->currentText();
    m.SoftID = QStringLiteral("89");
    m.Agent = agent;
    m.Sex = rdbMale->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    m.Question = edtQuestion->text();
    m.Answer = edtAnswer->text();
    m.Email = edtEmail->text();
    m.QQ = edtQQ->text();
    m.Address = edtAddress->text();
    m.Phone = edtPhone->text();
    QString error;
    bool ok = false;
    // Failure comes in two forms: an EDgError is shown as an error, while a false result brings
    // the reason in error, shown as a warning with the focus on the name. Both return before
    // accept(), so the user can correct the entries and try again.
    try {
        TWaitCursor wait;
        ok = unt_daigou::RegisterMember(m, error);
    } catch (const EDgError& e) {
        TShareFunc::ShowErrorBox(e.Message(), this);
        return;
    }
    if (!ok) {
        TShareFunc::ShowWarningBox(error, this);
        edtUserName->setFocus();
        return;
    }
    // Stored only after the service has accepted the member, so a cancelled or failed attempt
    // leaves them unset.
    name_ = m.UserName;
    password_ = m.Password;
    TShareFunc::ShowInfoBox(QStringLiteral("注册新用户成功，您可以使用刚才注册的 ") + name_ + QStringLiteral(" 登录了。"), this);
    accept();
}

// name and password are changed only when the result is true. The dialog lives on the stack, so
// both are copied out before it is destroyed.
bool TfrmNewUser::Execute(QString& name, QString& password, QWidget* owner) {
    TfrmNewUser dlg(owner);
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.SignedName().isEmpty()) return false;
    name = dlg.SignedName();
    password = dlg.SignedPassword();
    return true;
}

} // namespace dv
