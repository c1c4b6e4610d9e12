/*
 * Logs a member in: the dialog collects name, password and captcha code, sends them to the service
 * and writes the parsed answer into the caller's TCurUserInfo. The password may be typed, clicked
 * on the soft keyboard, taken from a new registration or remembered; a remembered one appears only
 * as kMask, which GetPassword exchanges for remembered_. btnLoginClick checks the fields, calls
 * the service, saves the login and accepts. A refusal or an error keeps the dialog open with a new
 * captcha. Execute wraps all this for the caller.
 */
#include "TfrmLogin.h"

#include "TfrmNewUser.h"
#include "unt_AdImage.h"
#include "unt_AppPath.h"
#include "unt_OnlineConfig.h"
#include "unt_HelpContext.h"
#include "unt_ModalSeam.h"
#include "unt_RememberedLogin.h"
#include "unt_ShareFunc.h"
#include "unt_WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace dv {
namespace {

// Must equal the sum of kKeyRows, 14 + 14 + 13 + 13 = 54. KeyChars supplies 46 characters, so 8
// keys stay blank.
constexpr int kKeyCount = 54;

// One address shared by all login dialogs. The constructor reads it once, so SetAdHostUrl has to
// run before a dialog is made.
QString& adHostUrl() {
    static QString url;
    return url;
}
constexpr int kKeyRows[] = {14, 14, 13, 13};

} // namespace

QString TfrmLogin::KeyChars() { return QStringLiteral("1234567890-=\\[];',./abcdefghijklmnopqrstuvwxyz"); }

// Works in both directions, so applying it twice gives the first character back. The two strings
// are matched by position and must stay aligned: '-' is at index 10 of plain and '_' at index 10
// of shifted. A character in neither string is returned as it is.
QChar TfrmLogin::ShiftPartner(QChar c) {
    if (c.isLower()) return c.toUpper();
    if (c.isUpper()) return c.toLower();
    static const QString plain = QStringLiteral("1234567890-=[]\\;,./");
    static const QString shifted = QStringLiteral("!@#$%^&*()_+{}|:<>?");
    if (const qsizetype i = plain.indexOf(c); i >= 0) return shifted.at(i);
    if (const qsizetype i = shifted.indexOf(c); i >= 0) return plain.at(i);
    return c;
}

TfrmLogin::TfrmLogin(TCurUserInfo& user, QWidget* parent) : TfrmBase(parent), user_(user) {
    setObjectName("frmLogin");
    setWindowTitle(QStringLiteral("用户登录"));
    setProperty("HelpContext", help::MemberLogin);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lay = new QVBoxLayout(this);
    // The window grows and shrinks with the soft keyboard.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    imgAd = new TAdImage(this);
    imgAd->setObjectName("imgAd");
    imgAd->setFixedSize(330, 60);
    imgAd->setScaledContents(true);
    imgAd->setFrameShape(QFrame::StyledPanel);
    const QString adDir = TAppPath::Resolve(QStringLiteral("soft\\ad2\\"));
    QDir().mkpath(adDir);
    imgAd->SetAdLocalDir(adDir);
    imgAd->SetAdHostUrl(adHostUrl());
    imgAd->SetAdLinkUrl(TOnlineConfig::AdLink());
    const QString first = QDir(adDir).filePath(QStringLiteral("~ad1.jpg"));
    // An advertisement picture already in the folder is preferred; otherwise the default picture
    // is used.
    imgAd->SetDefaultPicture(QFileInfo::exists(first) ? first : TAppPath::Locate(QStringLiteral("soft/ad2/default.jpg")));
    lay->addWidget(imgAd, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout;
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName("edtUserName");
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtCheckCode = new QLineEdit(this);
    edtCheckCode->setObjectName("edtCheckCode");
    edtCheckCode->setMaximumWidth(90);
    imgCheckCode = NewCaptchaPicture(this);
    btnSoftKey = new QPushButton(QStringLiteral("软 键 盘"), this);
    btnSoftKey->setObjectName("btnSoftKey");
    btnFreeReg = new QPushButton(QStringLiteral("免费注册"), this);
    btnFreeReg->setObjectName("btnFreeReg");
    grid->addWidget(new QLabel(QStringLiteral("用户名："), this), 0, 0);
    grid->addWidget(edtUserName, 0, 1, 1, 2);
    grid->addWidget(btnFreeReg, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("密　码："), this), 1, 0);
    grid->addWidget(edtPassword, 1, 1, 1, 2);
    grid->addWidget(btnSoftKey, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("验证码："), this), 2, 0);
    grid->addWidget(edtCheckCode, 2, 1);
    grid->addWidget(imgCheckCode, 2, 2, Qt::AlignLeft);
    lay->addLayout(grid);

    pnlSoftKey = new QWidget(this);
    pnlSoftKey->setObjectName("pnlSoftKey");
    auto* keys = new QVBoxLayout(pnlSoftKey);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(2);
    // Numbers the keys across the rows, from btnKey1 to btnKey54; the position in Keys is one
    // less.
    int n = 0;
    for (int row = 0; row < 4; ++row) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        for (int k = 0; k < kKeyRows[row]; ++k) {
            auto* b = new QPushButton(pnlSoftKey);
            b->setObjectName(QStringLiteral("btnKey%1").arg(++n));
            b->setFixedSize(24, 24);
            b->setAutoDefault(false);
            // A click on a key leaves the keyboard focus where it was, so clicking and typing can
            // be mixed.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, [this, b] { KeyClick(b); });
            Keys << b;
            h->addWidget(b);
        }
        // Shift ends the third row and backspace the fourth. The loop after the rows uses both
        // pointers, so both must have been made here.
        if (row == 2) {
            btnShift = new QPushButton(QStringLiteral("Shift"), pnlSoftKey);
            btnShift->setObjectName("btnShift");
            btnShift->setCheckable(true);
            h->addWidget(btnShift);
        } else if (row == 3) {
            btnBackspace = new QPushButton(QStringLiteral("退格"), pnlSoftKey);
            btnBackspace->setObjectName("btnBackspace");
            h->addWidget(btnBackspace);
        }
        h->addStretch(1);
        keys->addLayout(h);
    }
    for (QPushButton* b : {btnShift, btnBackspace}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(24);
    }
    pnlSoftKey->hide();
    lay->addWidget(pnlSoftKey);

    auto* bottom = new QHBoxLayout;
    chkSavePassword = new QCheckBox(QStringLiteral("自动保存密码"), this);
    chkSavePassword->setObjectName("chkSavePassword");
    chkSavePassword->setToolTip(TRememberedLogin::RecoverableNote());
    btnLogin = new QPushButton(QStringLiteral("登　录"), this);
    btnLogin->setObjectName("btnLogin");
    btnCancel = new QPushButton(QStringLiteral("取 消"), this);
    btnCancel->setObjectName("btnCancel");
    // The soft keyboard and registration buttons must not take the Enter key from the login
    // button, which is the only default.
    for (QPushButton* b : {btnSoftKey, btnFreeReg, btnLogin, btnCancel}) b->setAutoDefault(false);
    btnLogin->setDefault(true);
    bottom->addWidget(chkSavePassword);
    bottom->addStretch(1);
    bottom->addWidget(btnLogin);
    bottom->addWidget(btnCancel);
    lay->addLayout(bottom);

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSoftKey, &QPushButton::clicked, this, &TfrmLogin::btnSoftKeyClick);
    connect(btnFreeReg, &QPushButton::clicked, this, &TfrmLogin::btnFreeRegClick);
    connect(btnShift, &QPushButton::clicked, this, &TfrmLogin::btnShiftClick);
    connect(btnBackspace, &QPushButton::clicked, this, &TfrmLogin::btnBackspaceClick);
    // Ticked by the user: what remembering means is said before anything is stored.
    connect(chkSavePassword, &QCheckBox::clicked, this, [this](bool on) {
        // The clicked signal comes from the user and not from setChecked, so restoring the saved
        // tick below does not open this box.
        if (on) TShareFunc::ShowInfoBox(TRememberedLogin::RecoverableNote(), this);
    });
    // The filter gives the two fields their Enter behaviour and makes the captcha label, which has
    // no click signal, react to the mouse.
    edtUserName->installEventFilter(this);
    edtPassword->installEventFilter(this);
    imgCheckCode->installEventFilter(this);

    // The remembered login; anything unreadable counts as none.
    const TRememberedLogin::TData mem = TRememberedLogin::Load();
    chkSavePassword->setChecked(mem.RecPswd);
    edtUserName->setText(mem.LastUser);
    // The field gets the mask and the real password stays in remembered_, so its characters and
    // length do not appear in the edit field.
    if (mem.RecPswd && !mem.Password.isEmpty()) {
        remembered_ = mem.Password;
        edtPassword->setText(QString::fromLatin1(kMask));
    }
    // Gives the keys their first characters; until here they have neither text nor tool tip.
    ShuffleKeyboard();
    imgAd->SetActive(true);
    LoadCaptcha();
    layout()->activate(); // the window has its size before it is first shown
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::SetAdHostUrl(const QString& url) { adHostUrl() = url; }

// Positioning and focus are done for the first show only, so a later show leaves the window and
// the focus alone. The focus skips what is already filled in: with name and password present it
// goes to the login button, with a name alone to the password.
void TfrmLogin::showEvent(QShowEvent* e) {
    TfrmBase::showEvent(e);
    if (shown_) return;
    shown_ = true;
    TModalSeam::CentreOn(this, nullptr);
    if (!edtUserName->text().isEmpty() && !edtPassword->text().isEmpty()) btnLogin->setFocus();
    else if (!edtUserName->text().isEmpty()) edtPassword->setFocus();
}

// Enter in the name field moves on, and Enter in the password field logs in. Returning true
// consumes the key; passed on, it would also reach the dialog's default button and start a login
// from there.
bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgCheckCode && event->type() == QEvent::MouseButtonRelease) {
        LoadCaptcha();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtUserName) {
                focusNextChild();
                return true;
            }
            if (watched == edtPassword) {
                btnLoginClick();
                return true;
            }
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

// Builds the label only. The caller must install an event filter for the click that the tool tip
// promises and fill the picture through ShowCaptcha.
QLabel* TfrmLogin::NewCaptchaPicture(QWidget* owner) {
    auto* picture = new QLabel(owner);
    picture->setObjectName("imgCheckCode");
    picture->setToolTip(QStringLiteral("点击刷新认证码"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setFixedSize(64, 22);
    picture->setFrameShape(QFrame::StyledPanel);
    return picture;
}

// A failed call and bytes that do not decode both end as a null pixmap, which shows the retry text
// and returns false. The inner block limits the wait cursor to the fetch.
bool TfrmLogin::ShowCaptcha(QLabel* picture) {
    QByteArray bytes;
    bool ok = false;
    {
        TWaitCursor wait;
        try {
            ok = unt_daigou::GetCaptchaImage(bytes);
        } catch (const EDgError&) {
            ok = false; // a busy pool leaves the picture empty; a click tries again
        }
    }
    QPixmap pix;
    if (ok) pix.loadFromData(bytes);
    if (pix.isNull()) {
        picture->setPixmap(QPixmap());
        picture->setText(QStringLiteral("点击刷新"));
        return false;
    }
    // Fits the picture into the label without distortion: 128 by 40 becomes 64 by 20 in the 64 by
    // 22 label.
    picture->setPixmap(pix.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TfrmLogin::LoadCaptcha() { ShowCaptcha(imgCheckCode); }

// As soon as the user edits the mask the text no longer equals it, and what stands in the field is
// taken as the password.
QString TfrmLogin::GetPassword() const {
    const QString t = edtPassword->text().trimmed();
    return t == QLatin1String(kMask) ? remembered_ : t;
}

QString TfrmLogin::GetLastUser() { return TRememberedLogin::LastUser(); }

// Reads key=value pairs separated by semicolons or line breaks.
// "Result=True;UserID=7;usermoney=12.50" gives a logged-in user with ID 7. Pieces without '=' are
// skipped, and when a key is repeated the first value wins.
TCurUserInfo TfrmLogin::ParseLoginAnswer(const QString& text, bool showMessages, QWidget* owner) {
    QHash<QString, QString> values;
    for (const QString& pair : QString(text).replace(u';', u'\n').split(u'\n')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0) continue;
        // Only the first '=' separates, so a value may contain more of them: "ErrorMsg=a=b" yields
        // "a=b". Trimming also removes a carriage return left at the end of a line.
        const QString key = pair.left(eq).trimmed();
        if (!values.contains(key)) values.insert(key, pair.mid(eq + 1).trimmed());
    }
    TCurUserInfo u;
    // Only the exact text "True" counts as success; a missing key gives an empty string and so a
    // refusal.
    u.LoggedIn = values.value("Result") == QLatin1String("True");
    u.ErrorMsg = values.value("ErrorMsg");
    if (u.LoggedIn) {
        // toInt gives 0 when the ID is missing or not a number; the login still counts.
        u.UserID = values.value("UserID").toInt();
        u.UserName = values.value("UserName");
        u.UserMoney = unt_daigou::MoneyUnits(values.value("usermoney"));
    } else if (showMessages) {
        // A refusal that says nothing useful (or claims success) is a network trouble.
        const bool useless = u.ErrorMsg.isEmpty() || u.ErrorMsg == QStringLiteral("登录成功");
        TShareFunc::ShowWarningBox(useless ? QStringLiteral("登录失败，请检查网络是否连接") : u.ErrorMsg, owner);
    }
    return u;
}

void TfrmLogin::btnLoginClick() {
    // The trimmed texts are written back first, so a field of blanks is caught by the empty checks
    // below.
    edtUserName->setText(edtUserName->text().trimmed());
    edtPassword->setText(edtPassword->text().trimmed());
    auto refuse = [this](const char* text, QLineEdit* field) {
        field->setFocus();
        TShareFunc::ShowWarningBox(QString::fromUtf8(text), this);
    };
    if (edtUserName->text().isEmpty()) return refuse("对不起，用户名不能为空！", edtUserName);
    if (edtPassword->text().isEmpty()) return refuse("对不起，用户密码不能为空！", edtPassword);
    if (edtCheckCode->text().trimmed().isEmpty()) return refuse("对不起，验证码不能为空！", edtCheckCode);

    // The service gets the password itself; the digest is kept for the member's later requests,
    // such as a purchase.
    const QString password = GetPassword();
    const QString digest = Md5Hex(password);
    QString answer;
    try {
        TWaitCursor wait;
        answer = unt_daigou::MemberLogin(edtUserName->text(), password, edtCheckCode->text().trimmed(),
                                         QStringLiteral("89"));
    } catch (const EDgError& e) {
        TShareFunc::ShowErrorBox(e.Message(), this);
        // The picture is renewed but the typed code stays in its field, unlike after a refusal,
        // where both are replaced.
        LoadCaptcha();
        return;
    }
    // Replaces the caller's whole object, even when the login is refused; LoggedIn is then false.
    user_ = ParseLoginAnswer(answer, true, this);
    if (!user_.LoggedIn) {
        edtCheckCode->clear();
        LoadCaptcha();
        return;
    }
    // Set after the parsing, because ParseLoginAnswer returns a new object that has no digest.
    user_.PasswordDigest = digest;
    TRememberedLogin::TData mem;
    mem.RecPswd = chkSavePassword->isChecked();
    // The name is remembered as the service returned it, whether or not the box is ticked; the
    // password is added only with the tick.
    mem.LastUser = user_.UserName;
    if (mem.RecPswd) mem.Password = password;
    TRememberedLogin::Save(mem); // a login that cannot be remembered still logs in
    accept();
}

// The tool tip holds the plain character and is what the other key methods read. The caption
// doubles '&', since Qt would take a single one as a shortcut mark and not show it.
void TfrmLogin::setKeyText(QPushButton* key, const QString& ch) {
    key->setToolTip(ch);
    key->setText(QString(ch).replace(u'&', QStringLiteral("&&")));
}

// The characters keep their order; what changes is where the 8 blank keys fall between them. The
// bound is size + 1 because a blank may also go behind the last character.
void TfrmLogin::ShuffleKeyboard() {
    QStringList faces;
    for (QChar c : KeyChars()) faces << QString(c);
    auto* rnd = QRandomGenerator::global();
    while (faces.size() < kKeyCount) faces.insert(int(rnd->bounded(int(faces.size()) + 1)), QString());
    // KeyChars lists unshifted characters, so the shift state has to go back with them.
    shifted_ = false;
    if (btnShift) btnShift->setChecked(false);
    for (int i = 0; i < Keys.size(); ++i) setKeyText(Keys[i], faces.value(i));
}

// The button is checkable and toggles itself on a click; shifted_ decides, and setChecked brings
// the button in line with it. Blank keys are passed over.
void TfrmLogin::btnShiftClick() {
    shifted_ = !shifted_;
    btnShift->setChecked(shifted_);
    for (QPushButton* k : Keys) {
        const QString ch = k->toolTip();
        if (!ch.isEmpty()) setKeyText(k, QString(ShiftPartner(ch.at(0))));
    }
}

// Appends at the end of the password wherever the cursor stands. A blank key has neither tool tip
// nor text and does nothing.
void TfrmLogin::KeyClick(QPushButton* key) {
    const QString ch = key->toolTip().isEmpty() ? key->text() : key->toolTip();
    if (ch.isEmpty()) return;
    edtPassword->setText(edtPassword->text() + ch);
    edtPassword->setCursorPosition(int(edtPassword->text().size()));
}

void TfrmLogin::btnBackspaceClick() {
    QString t = edtPassword->text();
    // On an empty password chop changes nothing.
    t.chop(1);
    edtPassword->setText(t);
    edtPassword->setCursorPosition(int(t.size()));
}

void TfrmLogin::btnSoftKeyClick() {
    if (pnlSoftKey->isVisible()) {
        pnlSoftKey->hide();
    } else {
        // Shuffled before it is shown, so each opening has a new arrangement and starts unshifted.
        ShuffleKeyboard();
        pnlSoftKey->show();
    }
}

void TfrmLogin::btnFreeRegClick() {
    QString name, password;
    if (TfrmNewUser::Execute(name, password, this)) {
        edtUserName->setText(name);
        // The old remembered password is dropped before the new one is filled in, so it cannot be
        // used for the new member.
        remembered_.clear();
        edtPassword->setText(password);
        btnLogin->setFocus();
    }
    // Runs after a completed and after an abandoned registration alike.
    LoadCaptcha();
}

// The presets are set after the constructor has filled in the remembered login, so they take
// precedence; an empty preset leaves the remembered value. True needs both an accepted dialog and
// a user marked as logged in.
bool TfrmLogin::Execute(TCurUserInfo& user, const QString& presetName, const QString& presetPassword, QWidget* owner) {
    TfrmLogin dlg(user, owner);
    if (!presetName.isEmpty()) dlg.edtUserName->setText(presetName);
    if (!presetPassword.isEmpty()) dlg.edtPassword->setText(presetPassword);
    return TModalSeam::Exec(&dlg) == QDialog::Accepted && user.LoggedIn;
}

} // namespace dv
