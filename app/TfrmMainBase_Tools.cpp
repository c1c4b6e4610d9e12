// System, help and tool entries of the main window.
#include "TfrmMainBase.h"

#include "TdmLottery.h"
#include "TfrmAbout.h"
#include "TfrmBaseConfig.h"
#include "TfrmCommFlt.h"
#include "TfrmDllFltManage.h"
#include "TfrmFileBase.h"
#include "TfrmProgress.h"
#include "unt_LotIssue.h"
#include "TfrmInput.h"
#include "TfrmTextViewer.h"
#include "unt_AppPath.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_CurLotInit.h"
#include "unt_FilterFactory.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_UnDoList.h"
#include "unt_TextFile.h"
#include "unt_CurLotDef.h"
#include "unt_MainContext.h"
#include "unt_IniEditor.h"
#include "unt_ModalSeam.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QNetworkInterface>
#include <QProcess>
#include <QPushButton>
#include <QMessageBox>
#include <QProgressBar>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace dv {

// ---- tools ----------------------------------------------------------------------------------

void TfrmMainBase::mnuToolNotebookClick() {
    // Each click makes another viewer, a child of this window; show() does not block, so several
    // can be open at once.
    auto* viewer = new TfrmTextViewer(this);
    viewer->show();
    viewer->raise();
}

void TfrmMainBase::mnuToolCalcClick() {
    // The calculator is a program named in the settings.
    const QString def = QStringLiteral("gnome-calculator");
    // Without a settings file the default command is used. The value may carry arguments, and
    // splitCommand respects quotes: "/opt/my calc/run" -s gives the program /opt/my calc/run and
    // the single argument -s.
    const QString cmd = (::IniFile ? ::IniFile->ReadString("SYSTEM", "CalcProgram", def) : def).trimmed();
    QStringList args = QProcess::splitCommand(cmd);
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    // A blank setting leaves no program name and must be caught before takeFirst's result is used;
    // it ends in the same warning as a program that does not start.
    if (program.isEmpty() || !QProcess::startDetached(program, args))
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，欲打开的程序不存在！"));
}

// The dialog is one shared instance, so title, prompt and value are set again at each showing, and
// it is hidden rather than destroyed. The entry starts from the present compound, and only text
// that passes CheckCompoundText reaches SetCompoundText.
void TfrmMainBase::actCodeInputExecute() {
    TfrmInput* dlg = TfrmInput::Instance();
    dlg->setWindowTitle(QStringLiteral("输入投注"));
    dlg->SetPrompt(QStringLiteral("请按数字格式输入投注复式，每个号码间无间隔或用逗号、空格或减号隔开，例如：\r\n"
                                  "● 01 03 06 11 15 16 18 22 30\r\n● 010306111516182230\r\n"
                                  "● 01,03,06,11,15,16,18,22,30\r\n\r\n提示：按回车键将生成一个空格。"));
    dlg->SetValue(GetCompoundText());
    dlg->Cancelled = true; // only OK of this showing counts
    const bool ok = dlg->Execute();
    dlg->hide();
    if (!ok) return;
    // A typo must not clear the balls: the user learns what is wrong and the selection stays.
    const QString why = CheckCompoundText(dlg->GetValue());
    if (!why.isEmpty()) {
        TShareFunc::ShowWarningBox(why, this);
        return;
    }
    SetCompoundText(dlg->GetValue());
}

// Asks first, since the run is long. The wait cursor is set only after the answer and restored
// before the closing message, so both boxes show the normal pointer; each override needs exactly
// one restore. A run stopped through ProgressCancel ends without a message, because the user
// already knows.
void TfrmMainBase::actDataStatExecute() {
    if (TShareFunc::AskBox(QStringLiteral("系统将对历史数据进行重新统计分析，这可能需要几分钟。\r\n您确实需要继续执行该功能吗？"))
        != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmProgress* progress = TfrmProgress::Instance();
    const bool ok = TLotIssue::RebuildAllStats(progress);
    progress->close();
    QApplication::restoreOverrideCursor();
    if (ok) TShareFunc::ShowInfoBox(QStringLiteral("恭喜，本次历史数据统计完毕！"));
    else if (!ProgressCancel)
        TShareFunc::ShowWarningBox(QStringLiteral("历史数据统计失败！\r\n")
                                   + (::dmLottery ? ::dmLottery->LastError() : QString()));
}

// Ties action names to their handlers. The lambdas run later, on a click, so what they read
// through this, such as ctx_, the action data or the settings, is the state at that moment and not
// at binding.
void TfrmMainBase::BindSystemActions() {
    // Two notes kept scrambled under the member-password key.
    static const char* const kNotes[][2] = {
        {"actResultBbpe", "B7386D4C3F419F0A9BCF469C4AD654E326E8659C6974773BAC460AA11CA606DB4A"},
        {"actResultBbpe2",
         "4657695E7D04C00F844B7D1689596C633F62109721A230A710E79E0AA723ADF7AD1AA31C8D3B937D3D6B45B020"},
    };
    for (const auto& n : kNotes) {
        const QString hex = QString::fromLatin1(n[1]);
        SetActionHandler(QString::fromLatin1(n[0]),
                         [this, hex] { TShareFunc::ShowInfoBox(TShareFunc::HexUnscramble(hex, ctx_->AgentNameKey())); });
    }
    SetActionHandler("actDataStat", [this] { actDataStatExecute(); });
    SetActionHandler("actSysFilterDll", [this] { TfrmDllFltManage::Execute(Action("actSysFilterDll")->data().toInt(), this); });
    SetActionHandler("actSysConfig", [this] {
        TfrmBaseConfig dlg(this);
        // The dialog borrows both pointers from the context. It lives on the stack and Exec
        // returns before it is destroyed, so the context has to outlast only this handler.
        dlg.UnDoList = ctx_->UnDoList.get();
        dlg.CheckNet = &ctx_->CheckNet;
        TModalSeam::Exec(&dlg);
    });
    SetActionHandler("mnuAbout", [this] {
        TfrmAbout dlg(this);
        dlg.SetInfo(QString::fromLatin1(kProductName), QString::fromLatin1(kVersionText), ProductInfo.HomePage);
        TModalSeam::Exec(&dlg);
    });
    SetActionHandler("actCodeInput", [this] { actCodeInputExecute(); });
    SetActionHandler("mnuToolNotebook", [this] { mnuToolNotebookClick(); });
    SetActionHandler("mnuToolCalc", [this] { mnuToolCalcClick(); });
    SetActionHandler("actHelp", [this] {
        // The context of the active control: the first it or one of its parents has.
        int topic = 0;
        // Climbs from the focused widget through its parents and stops at the first nonzero
        // property. A widget without the property gives 0 and the climb goes on; with no focus at
        // all topic stays 0.
        for (QWidget* w = QApplication::focusWidget(); w && topic == 0; w = w->parentWidget())
            topic = w->property("HelpContext").toInt();
        // Numbers under 100 do not count as topics of their own: a found 37 ends the climb above
        // but still opens the main help.
        TLotControl::ShowHelp(topic < 100 ? help::Main : topic);
    });
    struct Web { const char* action; const char* key; const char* address; };
    static const Web webs[] = {
        {"actHelpHomePage", "HomePageUrl", "http://www.dedivantiro.example/"},
        {"actHelpGuestBook", "GuestBookUrl", "http://www.dedivantiro.example/guestbook/"},
        {"actHelpBBS", "BBSUrl", "http://bbs.dedivantiro.example/"},
    };
    // Captured by value, as the loop variable is gone when the handler runs; the pointers inside
    // lead to string literals and stay valid. The address is read from the settings at each click,
    // with the built-in one as default.
    for (const Web& w : webs) {
        SetActionHandler(QString::fromLatin1(w.action), [w] {
            const QString def = QString::fromLatin1(w.address);
            TShareFunc::OpenLink(::IniFile ? ::IniFile->ReadString("SYSTEM", QString::fromLatin1(w.key), def) : def);
        });
    }
    // The two entries differ in the editor instance and the settings file it opens; each pair has
    // to stay together.
    SetActionHandler("actMediaModal", [this] {
        TIniEditor::MediaFilter().ModeFileEdit(KQMTSetFile, this);
    });
    SetActionHandler("actMCompModal", [this] {
        TIniEditor::MediaCompare().ModeFileEdit(KQCompSetFile, this);
    });
}

} // namespace dv
