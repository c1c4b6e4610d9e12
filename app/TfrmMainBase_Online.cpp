// The main window's data-server pieces: the server list it starts with, the current root, the
// hidden server search and the help download.
#include "TfrmMainBase.h"

#include "TfrmDownLoad.h"
#include "TfrmFindSvr.h"
#include "unt_DataServer.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_NetFunc.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"

namespace dv {

void TfrmMainBase::LoadOnlineSettings() {
    TExtIniFile& ini = *::IniFile;
    ctx_->CheckNet = ini.ReadBool("SYSTEM", "chkCheckInternet", true);
    ctx_->ServerList = TDataServer::ServerList(ini);
    const int last = TDataServer::LastIndex(ini, int(ctx_->ServerList.size()));
    ctx_->ServerRoot.clear();
    if (!ctx_->ServerList.isEmpty()) SetServerRoot(ctx_->ServerList.at(last));
    ctx_->LocalNetAddr = TNetFunc::GetMacAddress(0);
    // A missing help file comes from the current server, as it is: nothing is unpacked.
    TLotControl::SetHelpDownloader([this](const QString& serverPath, const QString& target) {
        return ctx_ && TfrmDownLoad::DownloadFile(ctx_->ServerRoot + serverPath, target, true, true, false);
    });
}

void TfrmMainBase::SetServerRoot(const QString& root) { ctx_->ServerRoot = TDataServer::FixRoot(root); }

void TfrmMainBase::actConnTestExecute() {
    const QString root = TfrmFindSvr::Execute(ctx_->ServerList, ctx_->ServerRoot, ctx_->CheckNet, this);
    if (root.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("未找到可用的数据更新服务器，请稍候再试!!!"), this);
        return;
    }
    TShareFunc::ShowInfoBox(QStringLiteral("已搜索到当前可用的服务器，您可以执行数据更新操作了。"), this);
    ctx_->ServerRoot = root;
}

void TfrmMainBase::BindOnlineActions() {
    SetActionHandler("actConnTest", [this] { actConnTestExecute(); });
}

} // namespace dv
