#pragma once
// "注册新用户": the sign-up of a member account of the purchase service. The chosen name is checked
// with the service, the personal data locally (lengths in GBK bytes, as the service counts them),
// then the member is registered with the captcha the window shows.
#include "TfrmBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dv {

class TfrmNewUser : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmNewUser(QWidget* parent = nullptr);

    // Shows the window; true when a member was signed up, with the name and password chosen.
    static bool Execute(QString& name, QString& password, QWidget* owner = nullptr);
    // The agent of new member accounts (the agent file's, "lunaq" by default, empty without one).
    static QString GetAgentName();
    static constexpr const char* kDefaultAgent = "lunaq";
    static QStringList Provinces();

    // The name (trimmed in its edit) is long enough, allowed and free at the service.
    bool CheckName(bool showMessages, bool reportFree);
    // The local problems of the data, one line each, in the window's order; the control of the
    // last one found (nullptr when none).
    QString CollectProblems(QWidget** focus);
    // The ID-card number's problem line (empty when it is fine), as of that year.
    static QString IdCardProblem(const QString& number, int currentYear);
    static int GbkLength(const QString& text);

    void btnCheckNameClick();
    void btnRegisterClick();
    void LoadCaptcha();

    QString SignedName() const { return name_; }
    QString SignedPassword() const { return password_; }

    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtPassword2 = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtPhone = nullptr;
    QLineEdit* edtFax = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtRealName = nullptr;
    QLineEdit* edtMsn = nullptr;
    QLineEdit* edtQQ = nullptr;
    QLineEdit* edtQuestion = nullptr;
    QLineEdit* edtAnswer = nullptr;
    QLineEdit* edtIdentity = nullptr;
    QLineEdit* edtAgent = nullptr;
    QComboBox* cbxProvince = nullptr;
    QRadioButton* rdbMale = nullptr;
    QRadioButton* rdbFemale = nullptr;
    QCheckBox* chkAge18 = nullptr;
    QCheckBox* chkAccept = nullptr;
    QLineEdit* edtCheckCode = nullptr;
    QLabel* imgCheckCode = nullptr;
    QPushButton* btnCheckName = nullptr;
    QPushButton* btnRegister = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnViewTerms = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* addEdit(const char* name, int maxBytes);
    bool shown_ = false;
    QString name_;
    QString password_;
};

} // namespace dv
