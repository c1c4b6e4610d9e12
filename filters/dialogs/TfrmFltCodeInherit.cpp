/*
 * Edits a filter that compares bets with an earlier draw, by a chosen kind of likeness and a range
 * for its count. Choosing an issue loads its draw into the chip frame, and the numbers in the
 * frame, not the issue, are what the line carries. The line is the kind's code joined to the
 * issue's place in the list, then the draw, then the range, parted by colons. LineToControls
 * therefore sets the issue without its signal, so that the draw from the line stays in the frame.
 */
#include "TfrmFltCodeInherit.h"

#include "TCodeInheritFilter.h"
#include "TfraLotDsChip.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

QStringList TfrmFltCodeInherit::EarlierIssues() {
    QStringList out;
    // Issues are compared as text, which follows their order in time only while they all have the
    // same number of digits: "9" is not less than "10" here. An issue's place in this list is the
    // number that GetAideText writes, so a change of filter or order would change what lines refer
    // to.
    for (const QString& issue : TLotIssueOne::GetIssueList(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (issue < CurIssue) out << issue;
    return out;
}

// The index is that of the kind combo, and LineToControls holds the same codes in the same order;
// the three lists have to change together. An index outside 0 to 2, such as -1 for no choice,
// gives an empty text.
QString TfrmFltCodeInherit::KindCode(int index) {
    static const char* const kCodes[3] = {"YC", "JO", "ZH"};
    return index >= 0 && index < 3 ? QString::fromLatin1(kCodes[index]) : QString();
}

TfrmFltCodeInherit::TfrmFltCodeInherit(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCodeInherit"));
    setWindowTitle(QStringLiteral("号码遗传过滤"));
    HelpContext = help::CodeInheritFilter;
    CheckDuplicates = false;
    btnBatFltAide->hide(); // the type has no batch aide

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("历史彩票期号：")));
    cbxHisIssue = TCatalogueDialogs::Combo(group, "cbxHisIssue", EarlierIssues());
    issueRow->addWidget(cbxHisIssue, 1);
    lay->addLayout(issueRow);
    fraChip = new TfraLotDsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    lay->addWidget(fraChip);
    auto* setBox = new QGroupBox(QStringLiteral("[过滤设置]"), group);
    auto* setLay = new QGridLayout(setBox);
    cbxFzType = TCatalogueDialogs::Combo(setBox, "cbxFzType",
                                         {QStringLiteral("遗传号码个数"), QStringLiteral("同位奇偶遗传"), QStringLiteral("同位质合遗传")});
    const QStringList counts = TCatalogueDialogs::NumberItems(0, 7);
    cbxMin = TCatalogueDialogs::Combo(setBox, "cbxMin", counts, QStringLiteral("1"));
    cbxMax = TCatalogueDialogs::Combo(setBox, "cbxMax", counts, QStringLiteral("3"));
    // min ≤ kind ≤ max
    setLay->addWidget(cbxMin, 0, 0);
    setLay->addWidget(TCatalogueDialogs::Label(setBox, QStringLiteral("≤")), 0, 1);
    setLay->addWidget(cbxFzType, 0, 2);
    setLay->addWidget(TCatalogueDialogs::Label(setBox, QStringLiteral("≤")), 0, 3);
    setLay->addWidget(cbxMax, 0, 4);
    setLay->setColumnStretch(5, 1);
    lay->addWidget(setBox);
    lay->addStretch(1);
    SetEditor(group);

    connect(cbxHisIssue, &QComboBox::currentIndexChanged, this, &TfrmFltCodeInherit::cbxHisIssueChange);
    // The combo was filled before its signal was connected, so the first draw is loaded by hand,
    // once the chip frame exists.
    cbxHisIssueChange();
}

void TfrmFltCodeInherit::cbxHisIssueChange() {
    const QString issue = cbxHisIssue->currentText();
    fraChip->InitFrame(issue);
    // With no issue chosen the frame is still set up, but no draw is looked up.
    if (!issue.isEmpty()) fraChip->SetChipText(TLotIssue::GetResultByOffset(issue, 0, true));
}

QString TfrmFltCodeInherit::GetAideText() { return KindCode(cbxFzType->currentIndex()) + QString::number(cbxHisIssue->currentIndex()); }

// Any refusal returns an empty line. The range combos are tested for a choice before their texts
// are turned into numbers, as an empty text would pass for 0. With the first kind, the first issue
// and the range 1 to 3, the line starts with "YC0:" and ends with ":1~3".
QString TfrmFltCodeInherit::ControlsToLine() {
    for (int i = 0; i < 7; ++i)
        if (fraChip->Code(i)->currentIndex() < 0) {
            TShareFunc::ShowWarningBox(NoDrawText(), this);
            return {};
        }
    if (cbxMin->currentIndex() < 0 || cbxMax->currentIndex() < 0) {
        TShareFunc::ShowWarningBox(NoRangeText(), this);
        return {};
    }
    if (!CheckRange(cbxMin->currentText().toInt(), cbxMax->currentText().toInt(), true)) return {};
    return GetAideText() + u':' + fraChip->GetChipText() + u':' + cbxMin->currentText() + u'~' + cbxMax->currentText();
}

// A line starting "JO4:" selects the second kind and list entry 4; the text up to the next colon
// is the draw, and "1~3" after it sets the two combos. A line with no colon, a colon before the
// third character or an unknown code changes nothing.
void TfrmFltCodeInherit::LineToControls(const QString& line) {
    const int colon = int(line.indexOf(u':'));
    if (colon < 2) return;
    const int kind = int(QStringList({"YC", "JO", "ZH"}).indexOf(line.left(2)));
    if (kind < 0) return;
    cbxFzType->setCurrentIndex(kind);
    bool ok = false;
    const int generation = line.mid(2, colon - 2).toInt(&ok);
    {
        // the frame shows the line's own draw, not the issue's
        const QSignalBlocker block(cbxHisIssue);
        // A number that cannot be read, or that lies past the end of the list, leaves no issue
        // selected, while the draw is still taken from the line.
        cbxHisIssue->setCurrentIndex(ok && generation < cbxHisIssue->count() ? generation : -1);
    }
    const QString rest = line.mid(colon + 1, 200);
    const int second = int(rest.indexOf(u':'));
    fraChip->SetChipText(second < 0 ? rest : rest.left(second));
    const QString range = second < 0 ? QString() : rest.mid(second + 1, 100);
    const int tilde = int(range.indexOf(u'~'));
    // Without a "~" the whole text is tried as the minimum and the maximum is looked up with an
    // empty text.
    TCatalogueDialogs::SelectText(cbxMin, (tilde < 0 ? range : range.left(tilde)).trimmed());
    TCatalogueDialogs::SelectText(cbxMax, tilde < 0 ? QString() : range.mid(tilde + 1, 10).trimmed());
}

std::unique_ptr<TFilter> TfrmFltCodeInherit::CreateFilter() { return std::make_unique<TCodeInheritFilter>(); }

void TfrmFltCodeInherit::btnHisFltClick() {
    TCatalogueDialogs::AskAssistantRange(windowTitle(), GetAideText(), HelpContext, cbxMin, cbxMax);
}

bool TCodeInheritFilter::EditSettings() {
    TfrmFltCodeInherit dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
