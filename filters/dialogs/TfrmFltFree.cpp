/*
 * Edits patterns that fix the tens or units digit of a bet's numbers position by position. A line
 * is a two-character keep or delete prefix followed by the pattern of the digit frame, and the two
 * line methods add and strip that prefix. Besides the frame, lines come from the history generator
 * or from a file of last digits, which LastDigitPattern turns into patterns one by one. Both of
 * these ways use the keep or delete choice set at the moment of the click.
 */
#include "TfrmFltFree.h"

#include "TFreeFilter.h"
#include "TfraLotDsChip2.h"
#include "dv_plugin.h"
#include "unt_AChipFunc.h"
#include "unt_CatalogueDialogs.h"
#include "unt_ChipStream.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <bit>

namespace dv {

using D = TCatalogueDialogs;

TfrmFltFree::TfrmFltFree(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltFree"));
    setWindowTitle(QStringLiteral("定位过滤"));
    HelpContext = help::FreeFilter;
    CheckDuplicates = true;
    btnBatFltAide->setVisible(false); // the type fits no line
    btnHisFlt->setVisible(false);     // and has no assistant item

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QHBoxLayout(grpbFilter);
    fraChip = new TfraLotDsChip2(grpbFilter);
    fraChip->InitFrame(CurIssue);
    lay->addWidget(fraChip);
    auto* side = new QVBoxLayout;
    side->addWidget(D::Label(grpbFilter, QStringLiteral("[过滤操作]")));
    side->addLayout(D::KeepDeleteRow(grpbFilter, rdbKeep, rdbDelete, true));
    side->addWidget(D::Label(grpbFilter, QStringLiteral("符合以上格式的投注")));
    auto* note = D::Label(grpbFilter, QStringLiteral("[过滤说明]\n\n1、定位过滤可自由设置个位和十位号码值。\n"
                                                     "2、* 号为通配符，表示任何字符号码均可（匹配）。"));
    note->setWordWrap(true);
    side->addWidget(note);
    side->addStretch();
    btnAllStar = D::Button(grpbFilter, "btnAllStar", QStringLiteral("全 *"));
    btnHisConn = D::Button(grpbFilter, "btnHisConn", QStringLiteral("历史生成"));
    btnGwImport = D::Button(grpbFilter, "btnGwImport", QStringLiteral("尾数导入"));
    for (QPushButton* b : {btnAllStar, btnHisConn, btnGwImport}) side->addWidget(b);
    lay->addLayout(side, 1);
    SetEditor(grpbFilter);

    connect(btnAllStar, &QPushButton::clicked, this, &TfrmFltFree::btnAllStarClick);
    connect(btnHisConn, &QPushButton::clicked, this, &TfrmFltFree::btnHisConnClick);
    connect(btnGwImport, &QPushButton::clicked, this, &TfrmFltFree::btnGwImportClick);
}

QString TfrmFltFree::ControlsToLine() { return D::KeepPrefix(rdbKeep->isChecked()) + fraChip->GetChipText(); }

void TfrmFltFree::LineToControls(const QString& line) {
    // The second character must be "-", as in "K-" and "D-"; any other text, also one that is too
    // short, leaves the controls unchanged.
    if (line.mid(1, 1) != u"-") return;
    const bool keep = D::IsKeepLine(line);
    rdbKeep->setChecked(keep);
    rdbDelete->setChecked(!keep);
    fraChip->SetChipText(line.mid(2, 500));
}

std::unique_ptr<TFilter> TfrmFltFree::CreateFilter() { return std::make_unique<TFreeFilter>(); }

void TfrmFltFree::btnAllStarClick() { fraChip->ResetAll(); }

void TfrmFltFree::btnHisConnClick() {
    // The pattern is just the prefix here, with no kind number or placeholders as the grouped item
    // dialog sends.
    D::AddGeneratedLines(*this, DV_COMM_HIS_COND_FREE, D::KeepPrefix(rdbKeep->isChecked()), HelpContext);
}

// The digits 3751289 become "*3 *7 *5 *1 *2 + *8 *9": each tens digit stays open and each units
// digit is fixed. A blank in the line decides that it is read as a bet text instead. On false,
// pattern keeps its old content.
bool TfrmFltFree::LastDigitPattern(const QString& line, QString& pattern) {
    QString digits;
    if (!line.contains(u' ')) {
        digits = line;
    } else {
        TBinChipF chip{};
        // An exception for a text that cannot be read is turned into false, so that the import can
        // stop with its message instead of letting it escape from a click handler.
        try {
            TAChipFunc::StrToBinChip(line, chip);
        } catch (const std::exception&) {
            return false;
        }
        const uint64_t m = ChipMask(chip);
        // Exactly five front and two back numbers are needed, because the loop below takes seven
        // codes. A compound with six front numbers is refused.
        if (std::popcount(m & kFrontMaskBits) != 5 || std::popcount(m & kBackMaskBits) != 2) return false;
        TBinChipD codes{};
        TAChipFunc::BinChipToCodes(chip, codes);
        // Keeps the units digit: 17 % 10 gives "7", and 8 % 10 gives "8".
        for (int i = 0; i < 7; ++i) digits += QChar(u'0' + codes[i] % 10);
    }
    pattern.clear();
    for (int i = 0; i < digits.size(); ++i) {
        pattern += (i == 0 ? QStringLiteral("*") : QStringLiteral(" *")) + digits[i];
        // After the fifth digit the front part is complete, so the plus sign follows there.
        if (i == 4) pattern += QStringLiteral(" +");
    }
    return true;
}

void TfrmFltFree::ImportLastDigits(const QString& file) {
    const QString prefix = D::KeepPrefix(rdbKeep->isChecked());
    bool failed = false;
    for (const QString& raw : TChipStream::ReadLines(file)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        QString pattern;
        if (!LastDigitPattern(line, pattern)) {
            // Only noted here; the message waits until the list has been refreshed, so the lines
            // already taken over are visible behind it.
            failed = true;
            break;
        }
        FLines.append(prefix + pattern);
    }
    RefreshCondList(-1);
    if (failed) TShareFunc::ShowErrorBox(ImportFailedText(), this);
}

void TfrmFltFree::btnGwImportClick() {
    QString folder = ChipDir;
    // A relative folder would otherwise depend on the working directory of the process.
    if (QFileInfo(folder).isRelative()) folder = TShareFunc::AppFilePath(folder);
    QString file;
    if (!OpenFileDialog(QStringLiteral("号码尾数文件(*.txt)|*.txt"), folder, false, file)) return;
    ImportLastDigits(file);
}

bool TFreeFilter::EditSettings() {
    TfrmFltFree dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
