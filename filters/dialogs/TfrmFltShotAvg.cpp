/*
 * Edits one condition made of a whole list of compounds and a single range for their average hits.
 * FLines holds the compounds while the two edits hold the range, and the condition text joins them
 * with the range first. Because the range belongs to the list and not to a line, ControlsToLine
 * and LineToControls deal with the ball grid alone. CheckSettings guards both the text and the OK
 * button, and the two assistants feed their answers back through TakeRange.
 */
#include "TfrmFltShotAvg.h"

#include "TShotAvgFilter.h"
#include "TfraLotFsChip.h"
#include "unt_CatalogueDialogs.h"
#include "unt_CatalogueLines.h"
#include "unt_CompoundLists.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dv {

namespace {
// Digits and a single "." (the numeric key filter of the range edits), at most 6 characters.
QLineEdit* DecimalEdit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(6);
    e->setFixedWidth(60);
    // The pattern also accepts an empty text or a lone point, which a user passes through while
    // typing, so whether the text is a number is settled in CheckSettings. The edit owns the
    // validator and frees it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), e));
    return e;
}
} // namespace

TfrmFltShotAvg::TfrmFltShotAvg(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltShotAvg"));
    setWindowTitle(QStringLiteral("平均命中过滤"));
    HelpContext = help::ShotAvgFilter;
    CheckDuplicates = false;
    for (QWidget* w : std::initializer_list<QWidget*>{chkCanErr, edtCanErr1, edtCanErr2, Label6}) w->hide();
    btnBatFltAide->hide(); // the type has no batch aide
    btnHisErr->hide();     // nor an own range to assist

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("请录入投注复式：")));
    fraChip = new TfraLotFsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    lay->addWidget(fraChip);
    auto* range = new QHBoxLayout;
    edtMinVal = DecimalEdit(group, "edtMinVal", QStringLiteral("1.2"));
    edtMaxVal = DecimalEdit(group, "edtMaxVal", QStringLiteral("4.8"));
    range->addWidget(edtMinVal);
    range->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("≤以上复式平均命中≤")));
    range->addWidget(edtMaxVal);
    range->addStretch(1);
    lay->addLayout(range);
    auto* buttons = new QHBoxLayout;
    btnSelectAll = TCatalogueDialogs::Button(group, "btnSelectAll", QStringLiteral("号码全选"));
    btnClearAll = TCatalogueDialogs::Button(group, "btnClearAll", QStringLiteral("号码全清"));
    btnLoadFile = TCatalogueDialogs::Button(group, "btnLoadFile", QStringLiteral("导入文件"));
    btnHisStat = TCatalogueDialogs::Button(group, "btnHisStat", QStringLiteral("历史统计"));
    for (QPushButton* b : {btnSelectAll, btnClearAll, btnLoadFile, btnHisStat}) buttons->addWidget(b);
    lay->addLayout(buttons);
    SetEditor(group);

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { fraChip->SelectAll(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { fraChip->ClearAll(); });
    connect(btnLoadFile, &QPushButton::clicked, this, &TfrmFltShotAvg::btnLoadFileClick);
    connect(btnHisStat, &QPushButton::clicked, this, &TfrmFltShotAvg::btnHisStatClick);
}

bool TfrmFltShotAvg::CheckSettings(bool ask) {
    // The list is tested first, so one call shows at most one warning. With ask false the same
    // tests run silently.
    if (FLines.isEmpty()) {
        if (ask) TShareFunc::ShowWarningBox(NoCompoundText(), this);
        return false;
    }
    int64_t min = 0, max = 0;
    // min and max only receive the parsed values. The texts themselves, trimmed, are what
    // GetConditionText writes.
    if (!TCatalogueLines::Fixed4(edtMinVal->text().trimmed(), min) || !TCatalogueLines::Fixed4(edtMaxVal->text().trimmed(), max)) {
        if (ask) TShareFunc::ShowWarningBox(BadRangeText(), this);
        return false;
    }
    return true;
}

QString TfrmFltShotAvg::GetConditionText() {
    if (!CheckSettings(true)) return {};
    // With the starting values the first line is "1.2~4.8", followed by one compound a line.
    return edtMinVal->text().trimmed() + u'~' + edtMaxVal->text().trimmed() + QStringLiteral("\r\n")
           + FLines.join(QStringLiteral("\r\n"));
}

void TfrmFltShotAvg::SetConditionText(const QString& text, bool) {
    // The replace flag is ignored, as the text describes the whole condition and the list is
    // always replaced.
    QStringList lines = SplitTextLines(TSupFilter::UnpackCondText(text));
    if (!lines.isEmpty()) {
        const int tilde = int(lines.first().indexOf(u'~'));
        // A first line with a tilde is the range and must leave the list, or it would be taken for
        // a compound. Without a tilde the line stays a compound and the edits keep their values.
        if (tilde >= 0) {
            edtMinVal->setText(lines.first().left(tilde).trimmed());
            edtMaxVal->setText(lines.first().mid(tilde + 1, 1000).trimmed());
            lines.removeFirst();
        }
    }
    FLines = lines;
    RefreshCondList(-1);
}

QString TfrmFltShotAvg::ControlsToLine() { return fraChip->GetChipText(); }

void TfrmFltShotAvg::LineToControls(const QString& line) { fraChip->SetChipText(line); }

std::unique_ptr<TFilter> TfrmFltShotAvg::CreateFilter() { return std::make_unique<TShotAvgFilter>(); }

void TfrmFltShotAvg::TakeRange(const QString& answer) {
    const int tilde = int(answer.indexOf(u'~'));
    // An empty answer, or one with nothing before the tilde, leaves the range as it was.
    // "1.25~3.5" sets 1.25 and 3.5, and longer parts are cut to the six characters the edits
    // allow.
    if (tilde < 1) return;
    edtMinVal->setText(answer.left(tilde).trimmed().left(6));
    edtMaxVal->setText(answer.mid(tilde + 1).trimmed().left(6));
}

void TfrmFltShotAvg::btnHisFltClick() {
    // Only the list is needed here, since the range is what the assistant answers.
    if (FLines.isEmpty()) {
        TShareFunc::ShowWarningBox(NoCompoundText(), this);
        return;
    }
    TakeRange(TFltDialogHooks::ShowFltAssistant(windowTitle(), FLines.join(QStringLiteral("\r\n")), HelpContext));
}

void TfrmFltShotAvg::btnHisStatClick() {
    // Works on the stored media history named in the text, not on the list, so an empty list is no
    // obstacle.
    TakeRange(TFltDialogHooks::ShowFltAssistant(QStringLiteral("历史媒体平均命中统计"), QStringLiteral("历史开奖-历史媒体"),
                                                HelpContext));
}

void TfrmFltShotAvg::btnOKClick() {
    if (!CheckSettings(true)) return;
    TfrmSupFltBase::btnOKClick();
}

void TfrmFltShotAvg::btnLoadFileClick() {
    QStringList bets;
    // The import comes before any clearing, so a failed one leaves the list untouched. The
    // question is asked only when there is something to clear, and a no appends the new bets.
    if (!TCompoundLists::ImportBets(this, bets)) return;
    if (!FLines.isEmpty() && AskClearBeforeLoad()) FLines.clear();
    FLines += bets;
    RefreshCondList(-1);
}

bool TShotAvgFilter::EditSettings() {
    TfrmFltShotAvg dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
