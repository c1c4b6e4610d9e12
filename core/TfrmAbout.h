#pragma once
// The About box: product, version, home page and the program file's date.
#include "TfrmBase.h"

class QLabel;
class QPushButton;

namespace dv {

class TfrmAbout : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    // Kept for the next showing.
    void SetInfo(const QString& productName, const QString& version, const QString& homePage);

    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblHomePage = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblVendor = nullptr;
    QLabel* lblContact = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_Product, m_Version, m_HomePage;
};

} // namespace dv
