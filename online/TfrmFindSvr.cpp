/*
 * Runs a server search inside a small frameless modal panel and returns the root it found. A timer
 * set in the constructor starts TServerSearch; its Finished signal stores the root and closes the
 * panel, and Execute then reads the result.
 */
#include "TfrmFindSvr.h"

#include "unt_DataServer.h"
#include "unt_DownFile.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace dv {

TfrmFindSvr::TfrmFindSvr(const QStringList& servers, const QString& currentRoot, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      servers_(servers), current_(currentRoot) {
    setObjectName("frmFindSvr");
    setWindowTitle(QStringLiteral("正在搜索数据更新服务器，请稍候．．．"));
    setFixedSize(284, 40);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    lblInfo = new QLabel(windowTitle(), this);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setAlignment(Qt::AlignCenter);
    l->addWidget(lblInfo);
    setStyleSheet(QStringLiteral("QDialog#frmFindSvr { border: 1px solid #7a8fa8; background: #eef3f8; }"));

    search_ = new TServerSearch(this);
    connect(search_, &TServerSearch::Finished, this, [this](const QString& root) {
        result_ = root;
        // An empty root means that no server was found, or that the search was ended early.
        done(root.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    });
    // The panel is painted before the search starts.
    QTimer::singleShot(100, this, [this] { search_->Start(servers_, current_); });
}

TfrmFindSvr::~TfrmFindSvr() = default;

// A running search is only told to stop, and the panel closes through the Finished handler. Before
// the timer has started the search there is nothing to abort, so the panel closes directly.
void TfrmFindSvr::reject() {
    if (search_->IsRunning()) {
        search_->Abort(); // Finished closes the panel
        return;
    }
    QDialog::reject();
}

QString TfrmFindSvr::Execute(const QStringList& servers, const QString& currentRoot, bool checkNet, QWidget* owner) {
    if (checkNet && !TDownFile::IsInternetConnected()) {
        TShareFunc::ShowWarningBox(TDownFile::NetFailText(), owner);
        return {};
    }
    TfrmFindSvr dlg(servers, currentRoot, owner);
    TModalSeam::Exec(&dlg);
    return dlg.Result();
}

} // namespace dv
