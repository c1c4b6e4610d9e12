/*
 * Moves bets between files and the compound dialogs, and passes their compounds on to the hit
 * statistics. ImportBets reads a chosen file and keeps only the lines IsBet accepts, while
 * ExportBets writes the given bets without checking them; both start in BetFolder. CompoundsOf
 * cuts the compounds out of condition lines, and the two ShowHit functions go on only if the
 * current result holds bets.
 */
#include "unt_CompoundLists.h"

#include "TfrmFileBase.h"
#include "TfrmHitStat.h"
#include "unt_CatalogueLines.h"
#include "unt_ChipStream.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_SsqShare.h"

#include <QApplication>
#include <QFileInfo>

namespace dv {

namespace {
// The result when it holds bets; else nothing (the user was told why).
bool ResultHasBets() {
    TChipStream* result = TFltDialogHooks::CurrentResult();
    if (!result) {
        TShareFunc::ShowInfoBox(TFltDialogHooks::ResultStatMissingText());
        return false;
    }
    return result->HasChips(true);
}
} // namespace

QStringList TCompoundLists::CompoundsOf(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        // "01 02 03:1-2" gives "01 02 03". Order and duplicates are kept, and lines without a
        // colon are skipped.
        if (colon >= 0) out << line.left(colon).trimmed();
    }
    return out;
}

bool TCompoundLists::IsBet(const QString& text) {
    uint64_t mask = 0;
    QString why;
    // A text can convert and still hold no number, so an empty mask is refused too.
    return TCatalogueLines::BetMask(text, mask, why) && mask != 0;
}

QString TCompoundLists::BetFolder() {
    QString folder = ChipDir;
    // An empty or relative ChipDir is resolved through AppFilePath instead of the working
    // directory.
    if (folder.isEmpty() || QFileInfo(folder).isRelative()) folder = TShareFunc::AppFilePath(folder);
    return folder;
}

QString TCompoundLists::DroppedText(int kept, int dropped) {
    return QStringLiteral("文件导入完毕，本次共导入合法投注 %1 条，忽略不合法的投注 %2 条！").arg(kept).arg(dropped);
}

bool TCompoundLists::ImportBets(QWidget* owner, QStringList& bets) {
    bets.clear();
    QString file;
    if (!TfrmFileBase::OpenFileDialogFor(owner, ImportFilter(), BetFolder(), false, file)) return false;
    QStringList read;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TSsqShare::LoadChipFileToList(file.trimmed(), read);
    } catch (const std::exception&) {
        // A failed read drops any lines already taken, so it ends in the same message as a file
        // without valid bets.
        read.clear();
    }
    int dropped = 0;
    for (const QString& line : read) {
        const QString bet = line.trimmed();
        // Blank lines are not counted as dropped: three good lines, one blank and one unreadable
        // give 3 kept and 1 dropped.
        if (bet.isEmpty()) continue;
        if (IsBet(bet)) bets << bet;
        else ++dropped;
    }
    // Must match the override above and come before the message boxes, which would otherwise show
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    if (bets.isEmpty()) {
        TShareFunc::ShowWarningBox(NoValidBetText(), owner);
        return false;
    }
    if (dropped > 0) TShareFunc::ShowInfoBox(DroppedText(int(bets.size()), dropped), owner);
    return true;
}

bool TCompoundLists::ExportBets(QWidget* owner, const QStringList& bets, const QString& defaultName) {
    QString file;
    if (!TfrmFileBase::SaveFileDialogFor(owner, ExportFilter(), BetFolder(), defaultName, QStringLiteral("txt"), file))
        return false;
    QString text;
    for (const QString& b : bets) text += b + QStringLiteral("\r\n");
    try {
        TShareFunc::SaveFileText(file.trimmed(), text);
    } catch (const EFileError& e) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + e.Message(), owner);
        return false;
    }
    return true;
}

void TCompoundLists::ShowHitStat(const QStringList& compounds) {
    // The result is tested first, so the user hears about a missing result even when there are no
    // compounds.
    if (!ResultHasBets() || compounds.isEmpty()) return;
    TfrmHitStat::ShowHitStat(compounds.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TCompoundLists::ShowHitSort(const QStringList& compounds) {
    if (!ResultHasBets() || compounds.isEmpty()) return;
    TFltDialogHooks::ShowHitSort(compounds.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace dv
