// Project, bet-set and filter-set files and the file actions of the main window.
#include "TfrmMainBase.h"

#include "TdmLottery.h"
#include "TfrmAbout.h"
#include "TfrmBaseConfig.h"
#include "TfrmCommFlt.h"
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

// ---- project files --------------------------------------------------------------------------

namespace {
// A filter set holds the filter list or the total tolerance (or both).
bool hasFilterSections(const QString& file) {
    try {
        std::shared_ptr<TExtIniFile> ini = TExtIniFile::ForPath(file);
        QStringList keys;
        ini->ReadSection(QStringLiteral("过滤"), keys);
        ini->ReadSection(QStringLiteral("容错"), keys);
        return !keys.isEmpty();
    } catch (const EFileError&) {
        return false;
    }
}
} // namespace

bool TfrmMainBase::LoadChipSet(const QString& file) {
    TChip* chip = ctx_->Chip.get();
    if (!chip) return false;
    // Anything that is not a bet set changes nothing: the window keeps what it shows.
    if (!TChip::HasBetSection(file)) return false;
    try {
        chip->LoadFromFile(file);
        return ShowChip();
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmMainBase::SaveChipSet(const QString& file) {
    TChip* chip = ctx_->Chip.get();
    if (!chip) return false;
    FillChip(); // a setting the bet check refuses is still saved as the user left it
    chip->SaveToFile(file);
    return true;
}
bool TfrmMainBase::LoadFltSet(const QString& file) {
    TFilterFactory* f = ctx_->FilterFactory.get();
    if (!f) return false;
    // The factory parses the whole set first and stays as it was on an error.
    if (!f->LoadFromFile(file)) return false;
    if (filterSide_) filterSide_->ShowFilterFactory();
    return true;
}

bool TfrmMainBase::SaveFltSet(const QString& file) {
    TFilterFactory* f = ctx_->FilterFactory.get();
    if (!f) return false;
    if (filterSide_) {
        if (!filterSide_->BuildFilterFactory()) return false;
        filterSide_->StoreTotalErr();
    }
    return f->SaveToFile(file);
}

bool TfrmMainBase::LoadProject(const QString& file) {
    // The whole file is judged before anything changes: a file without a bet section is no
    // project, and the filter part (which the factory reads whole or not at all) comes before
    // the bet part is shown, so a failure leaves both sides as they were.
    if (!TChip::HasBetSection(file)) return false;
    bool ok = false;
    try {
        ok = LoadFltSet(file) && LoadChipSet(file);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) ProjModified = false;
    return ok;
}

namespace {
// The parts are written into a sibling file that then replaces the target in one step, so a
// failed save leaves the previous project whole.
QString partFile(const QString& file) {
    const QFileInfo fi(file);
    return fi.absolutePath() + "/~" + fi.fileName() + ".saving";
}

bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

bool TfrmMainBase::SaveProjectParts(const QString& file, bool withBet, bool withFilter) {
    const QString tmp = partFile(file);
    QFile::remove(tmp);
    bool ok = false;
    try {
        ok = (!withBet || SaveChipSet(tmp)) && (!withFilter || SaveFltSet(tmp));
        // Neither part asked: an empty project file, as deleting the old one would leave.
        if (ok && !QFileInfo::exists(tmp)) ok = TTextFile::WriteBytes(tmp, QByteArray());
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) ok = replaceFile(tmp, file);
    if (!ok) QFile::remove(tmp);
    return ok;
}

bool TfrmMainBase::SaveProject(const QString& file) { return SaveProjectParts(file, true, true); }

bool TfrmMainBase::AskSaveProject() {
    if (!ProjModified) return true;
    const int b = TShareFunc::AskBox(
        QStringLiteral("当前投注方案被修改，是否需要将当前投注方案保存？\r\n\r\n[是] 保存当前投注方案，继续操作\r\n"
                       "[否] 不保存当前投注方案，继续操作\r\n[取消] 取消当前操作\r\n"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (b == QMessageBox::Yes) {
        // A save that was cancelled or failed leaves the changes unsaved: the user goes back to them.
        RunAction("actFileSaveProj");
        return !ProjModified;
    }
    return b == QMessageBox::No;
}

int TfrmMainBase::FindFilterIndex(const QString& typeName) {
    TMainContext* c = TMainContext::Current();
    if (!c || !c->FilterFactory) return -1;
    for (int i = 0; i < c->FilterFactory->GetCount(); ++i)
        if (c->FilterFactory->GetFilter(i)->FltName == typeName) return i;
    return -1;
}

bool TfrmMainBase::IsProjModified() const { return ProjModified; }
void TfrmMainBase::SetProjModified(bool modified) { ProjModified = modified; }

// ---- file dialogs ---------------------------------------------------------------------------

QString TfrmMainBase::OpenFileDialog(const QString& filter, const QString& folder) {
    QString result;
    TfrmFileBase::OpenFileDialogFor(this, filter, folder, false, result);
    return result;
}

QString TfrmMainBase::SaveFileDialog(const QString& filter, const QString& folder, const QString& defaultName,
                                     const QString& defaultExt) {
    QString result;
    TfrmFileBase::SaveFileDialogFor(this, filter, folder, defaultName, defaultExt, result);
    return result;
}

QString TfrmMainBase::ProjectFilter() { return QStringLiteral("投注方案文件(*.kqp)|*.kqp"); }

QString TfrmMainBase::SettingsFolder(const QString& key) const {
    return ::IniFile ? ::IniFile->ReadString("SYSTEM", key, ChipDir) : ChipDir;
}

void TfrmMainBase::StoreSettingsFolder(const QString& key, const QString& file) {
    if (!::IniFile) return;
    try {
        ::IniFile->WriteString("SYSTEM", key, QFileInfo(file).absolutePath() + "/");
    } catch (const EFileError&) {
        // The folder is only a convenience for the next dialog.
    }
}

// ---- file and system actions ----------------------------------------------------------------

void TfrmMainBase::BindFileActions() {
    SetActionHandler("actFileExit", [this] { close(); });
    SetActionHandler("actFileNewProj", [this] { actFileNewProjExecute(); });
    SetActionHandler("actFileLoadProj", [this] { actFileLoadProjExecute(); });
    SetActionHandler("actFileSaveProj", [this] { actFileSaveProjExecute(); });
    SetActionHandler("actFileLoadFltSet", [this] { actFileLoadFltSetExecute(); });
    SetActionHandler("actFileSaveFltSet", [this] { actFileSaveFltSetExecute(); });
    SetActionHandler("actFileLoadChipSet", [this] { actFileLoadChipSetExecute(); });
    SetActionHandler("actFileSaveChipSet", [this] { actFileSaveChipSetExecute(); });
}

void TfrmMainBase::actFileNewProjExecute() {
    if (!AskSaveProject()) return;
    if (HasActionHandler("actCodeClearAll")) RunAction("actCodeClearAll");
    if (filterSide_) filterSide_->ClearAllFilters();
    // The empty list is the result: saving or printing it afterwards must not bring back the
    // earlier bets. Undo still can.
    if (ctx_->ResultStream && ctx_->ResultStream->RecordCount > 0) {
        SaveUnDoStep();
        try {
            ctx_->ResultStream->Clear();
        } catch (const std::exception&) {
            // a result that cannot be emptied is still shown as it is
            ShowResultPage(QString(), 1, true);
            ProjModified = false;
            return;
        }
        ShowResultPage(QString(), 1, true); // the counts and the undo action follow
    }
    if (resultSide_) resultSide_->ShowEmptyResult();
    ProjModified = false;
}

void TfrmMainBase::actFileLoadProjExecute() {
    if (!AskSaveProject()) return;
    const QString file = OpenFileDialog(ProjectFilter(), SettingsFolder("ChipProjPath"));
    if (file.isEmpty()) return;
    if (LoadProject(file)) {
        ProjModified = false;
    } else {
        TShareFunc::ShowWarningBox(QStringLiteral("投注方案调出失败，请检查文件是否正确！"));
    }
}

void TfrmMainBase::actFileSaveProjExecute() {
    const QString file = SaveFileDialog(ProjectFilter(), SettingsFolder("ChipProjPath"),
                                        CurIssue + LotteryInfo.LotName + QStringLiteral("投注方案"), "kqp");
    if (file.isEmpty()) return;
    StoreSettingsFolder("ChipProjPath", file);
    if (SaveProject(file)) {
        TShareFunc::ShowInfoBox(QStringLiteral("保存投注方案成功！"));
        ProjModified = false;
    } else {
        TShareFunc::ShowWarningBox(QStringLiteral("保存投注方案失败，请检查设置条件是否正确！"));
    }
}

void TfrmMainBase::actFileLoadFltSetExecute() {
    const QString file = OpenFileDialog(ProjectFilter(), SettingsFolder("FltSetPath"));
    if (file.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = hasFilterSections(file) && LoadFltSet(file);
    QApplication::restoreOverrideCursor();
    // The filter set stays as it was; the user learns why nothing changed.
    if (!ok) TShareFunc::ShowWarningBox(QStringLiteral("过滤设置调出失败，请检查文件是否正确！"));
}

void TfrmMainBase::actFileSaveFltSetExecute() {
    const QString file = SaveFileDialog(ProjectFilter(), SettingsFolder("FltSetPath"),
                                        CurIssue + QStringLiteral("过滤方案"), "kqp");
    if (file.isEmpty()) return;
    StoreSettingsFolder("FltSetPath", file);
    if (!SaveProjectParts(file, false, true))
        TShareFunc::ShowWarningBox(QStringLiteral("保存过滤设置失败，请检查设置条件是否正确！"));
}

void TfrmMainBase::actFileLoadChipSetExecute() {
    const QString file = OpenFileDialog(ProjectFilter(), QString());
    if (!file.isEmpty() && !LoadChipSet(file))
        TShareFunc::ShowWarningBox(QStringLiteral("投注设置调出失败，请检查文件是否正确！"));
}

void TfrmMainBase::actFileSaveChipSetExecute() {
    const QString file = SaveFileDialog(ProjectFilter(), QString(), CurIssue + QStringLiteral("投注方案"), "kqp");
    if (!file.isEmpty() && !SaveProjectParts(file, true, false))
        TShareFunc::ShowWarningBox(QStringLiteral("保存投注设置失败，请检查设置条件是否正确！"));
}

} // namespace dv
