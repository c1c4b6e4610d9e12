/*
 * Builds a dialog of labels describing the program and fills the changeable ones each time it is
 * shown. SetInfo stores the product name, version and home page, and showEvent writes them out.
 * The constructor stores defaults from ProductInfo and the application version, so the dialog can
 * be shown without a SetInfo call.
 */
#include "TfrmAbout.h"

#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblProduct = label("lblProduct");
    QFont f = lblProduct->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    lblProduct->setFont(f);
    lblVersion = label("lblVersion");
    lblHomePage = label("lblHomePage");
    // The label emits linkActivated for mouse and keyboard, and the handler opens the link through
    // TShareFunc.
    lblHomePage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblHomePage->setCursor(Qt::PointingHandCursor);
    connect(lblHomePage, &QLabel::linkActivated, this, [](const QString& link) { TShareFunc::OpenLink(link); });
    lblDate = label("lblDate");
    lblVendor = label("lblVendor");
    lblContact = label("lblContact");
    lblVendor->setText(ProductInfo.VendorName);
    lblContact->setText(ProductInfo.Contact);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* lay = new QVBoxLayout(this);
    for (QLabel* l : {lblProduct, lblVersion, lblDate, lblHomePage, lblVendor, lblContact}) lay->addWidget(l);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    lay->addLayout(row);
    SetInfo(ProductInfo.ProductName, QCoreApplication::applicationVersion(), ProductInfo.HomePage);
}

// Touches no label, so a call made while the dialog is visible takes effect at the next showing.
void TfrmAbout::SetInfo(const QString& productName, const QString& version, const QString& homePage) {
    m_Product = productName;
    m_Version = version;
    m_HomePage = homePage;
}

void TfrmAbout::showEvent(QShowEvent* e) {
    setWindowTitle(QStringLiteral("关于 ") + m_Product);
    lblProduct->setText(m_Product);
    lblVersion->setText(QStringLiteral("版本号: V") + m_Version);
    // Escaping keeps a quote or "&" in the address from breaking the tag. Both values go into one
    // arg call, so a "%20" in the address is not taken for a placeholder.
    lblHomePage->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(m_HomePage.toHtmlEscaped(), m_HomePage.toHtmlEscaped()));
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // The date is the program file's last modification, and blank when the file cannot be found.
    lblDate->setText(exe.exists() ? exe.lastModified().date().toString(QStringLiteral("yyyy-MM-dd")) : QString());
    TfrmBase::showEvent(e);
}

} // namespace dv
