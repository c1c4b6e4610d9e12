#pragma once
// "用户登录": logs a member in to the purchase service with name, password and the captcha the
// service shows, fills the logged-in member and remembers the login when asked to. A soft
// keyboard with shuffled keys types the password without the physical keyboard.
#include "TfrmBase.h"
#include "unt_daigou.h"

#include <QList>

class QCheckBox;
namespace dv { class TAdImage; }
class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

class TfrmLogin : public TfrmBase {
    Q_OBJECT
public:
    TfrmLogin(TCurUserInfo& user, QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // Shows the window (the name and password filled when given); true when it closed with a
    // member logged in.
    static bool Execute(TCurUserInfo& user, const QString& presetName = QString(),
                        const QString& presetPassword = QString(), QWidget* owner = nullptr);
    // The last member name remembered; empty when none.
    static QString GetLastUser();
    // The answer text of the login call as a member; a refused login is shown as a warning.
    static TCurUserInfo ParseLoginAnswer(const QString& text, bool showMessages = true, QWidget* owner = nullptr);
    // The captcha's picture label ("imgCheckCode"); a click on it is to fetch a fresh one.
    static QLabel* NewCaptchaPicture(QWidget* owner);
    // A fresh captcha of the service into the picture (cleared when none came).
    static bool ShowCaptcha(QLabel* picture);

    // The trimmed password, or the remembered one while the edit shows its mask.
    QString GetPassword() const;
    void ShuffleKeyboard();
    void btnLoginClick();
    void btnSoftKeyClick();
    void btnFreeRegClick();
    void btnShiftClick();
    void btnBackspaceClick();
    void KeyClick(QPushButton* key);
    void LoadCaptcha();

    static constexpr const char* kMask = "********";
    // The characters of the keys (eight of the 54 stay blank) and what Shift makes of one.
    static QString KeyChars();
    static QChar ShiftPartner(QChar c);

    // The login's own banner (folder "soft\ad2\"), from the list the main window's banner reads.
    static void SetAdHostUrl(const QString& url);
    TAdImage* imgAd = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtCheckCode = nullptr;
    QLabel* imgCheckCode = nullptr;
    QCheckBox* chkSavePassword = nullptr;
    QPushButton* btnSoftKey = nullptr;
    QPushButton* btnFreeReg = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* pnlSoftKey = nullptr;
    QList<QPushButton*> Keys;  // btnKey1 .. btnKey54
    QPushButton* btnShift = nullptr;
    QPushButton* btnBackspace = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void setKeyText(QPushButton* key, const QString& ch);
    TCurUserInfo& user_;
    QString remembered_;
    bool shifted_ = false;
    bool shown_ = false;
};

} // namespace dv
