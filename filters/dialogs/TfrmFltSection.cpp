/*
 * Provides two dialogs that differ in what the interval measures but share the same line head,
 * mask|lower-upper. The file-local helpers build the two interval boxes, write the head from the
 * controls and read it back, so GetLineHead and SetLineHead of both dialogs must stay each other's
 * inverse. A head comes back empty when the controls do not hold, and the ask flag decides whether
 * the user is told. The counts after the head are left to the base dialog.
 */
#include "TfrmFltSection.h"

#include "TCheckGroup.h"
#include "TMissSectionFilter.h"
#include "TSectionFilter.h"
#include "TfraLotCodeCheck.h"
#include "unt_CatalogueDialogs.h"
#include "unt_Filter_Base.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

namespace {
// "[caption] min - max" above the position frame.
QWidget* intervalEditor(const QString& caption, QComboBox*& min, QComboBox*& max, const QStringList& items,
                        const QString& lo, const QString& hi, QWidget** zoneRow, QPushButton** zones) {
    // min and max are references to the dialog's own members, so the boxes made here are stored
    // there directly. With zoneRow null the five buttons are left out and zones is not touched, so
    // it may be null as well.
    auto* w = new QWidget;
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(D::Label(w, caption));
    min = D::Combo(w, "cbxSecMin", items, lo);
    max = D::Combo(w, "cbxSecMax", items, hi);
    row->addWidget(min);
    row->addWidget(D::Label(w, QStringLiteral("-")));
    row->addWidget(max);
    row->addStretch();
    lay->addLayout(row);
    if (zoneRow) {
        auto* zr = new QWidget(w);
        auto* zl = new QHBoxLayout(zr);
        zl->setContentsMargins(0, 0, 0, 0);
        static const char* const names[5] = {"一区", "二区", "三区", "四区", "五区"};
        for (int i = 0; i < 5; ++i) {
            zones[i] = D::Button(zr, QStringLiteral("btnSec%1").arg(i + 1).toLatin1().constData(), QString::fromUtf8(names[i]));
            // The tag, 0 to 4, is what the click handler later turns into an interval.
            zones[i]->setProperty("Tag", i);
            zl->addWidget(zones[i]);
        }
        zl->addStretch();
        lay->addWidget(zr);
        *zoneRow = zr;
    }
    return w;
}

// mask "|" min "-" max; min above max is refused with the base's warning.
QString sectionHead(TfrmFltBase* dlg, TfraLotCodeCheck* frame, QComboBox* min, QComboBox* max, bool ask) {
    const QString mask = frame->GetPosMask();
    // A Y in the mask stands for a chosen position. A mask without one would count nothing, so the
    // head stays empty.
    if (!mask.contains(u'Y')) {
        if (ask) TShareFunc::ShowWarningBox(D::NoPositionText(), dlg);
        return {};
    }
    int32_t lo = 0, hi = 0;
    // Bounds of 12 and 05 are refused here and give an empty head, while 01 and 12 go on to give
    // mask|01-12.
    if (ParseInt32(min->currentText(), lo) && ParseInt32(max->currentText(), hi) && !dlg->CheckRange(lo, hi, ask))
        return {};
    return mask + u'|' + min->currentText() + u'-' + max->currentText();
}

void showSectionHead(const QString& head, TfraLotCodeCheck* frame, QComboBox* min, QComboBox* max) {
    const int bar = int(head.indexOf(u'|'));
    // Without a bar, or with nothing before it, the controls keep what they show.
    if (bar < 1) return;
    frame->SetPosMask(head.left(bar));
    const QString rest = head.mid(bar + 1);
    const int dash = int(rest.indexOf(u'-'));
    // "01-12" selects 01 and 12. Without a dash the whole rest goes to the lower box and an empty
    // text to the upper one.
    D::SelectText(min, dash < 0 ? rest : rest.left(dash));
    D::SelectText(max, dash < 0 ? QString() : rest.mid(dash + 1));
}
} // namespace

TfrmFltSection::TfrmFltSection(QWidget* parent) : TfrmFzValFltBase(parent) {
    setObjectName(QStringLiteral("frmFltSection"));
    setWindowTitle(QStringLiteral("号码区间过滤"));
    HelpContext = help::SectionFilter;
    pnlItem->setVisible(false);
    QWidget* zoneRow = nullptr;
    // The list starts at 01 and has no gaps, so index i holds number i + 1. btnSec1Click relies on
    // this. The interval boxes are added before the position frame.
    SetEditor(intervalEditor(QStringLiteral("[区间选择]"), cbxSecMin, cbxSecMax, D::NumberItems(1, 35, true),
                             QStringLiteral("01"), QStringLiteral("12"), &zoneRow, btnSec));
    fraCheck = D::PositionFrame(nullptr);
    SetEditor(fraCheck);
    lblVal->setText(QStringLiteral("[保留个数范围]"));
    btnHisErr->setVisible(false);
    for (QPushButton* b : btnSec)
        connect(b, &QPushButton::clicked, this, [this, b] { btnSec1Click(b->property("Tag").toInt()); });
}

QString TfrmFltSection::GetLineHead(bool ask) { return sectionHead(this, fraCheck, cbxSecMin, cbxSecMax, ask); }

void TfrmFltSection::SetLineHead(const QString& head) { showSectionHead(head, fraCheck, cbxSecMin, cbxSecMax); }

std::unique_ptr<TFilter> TfrmFltSection::CreateFilter() { return std::make_unique<TSectionFilter>(); }

void TfrmFltSection::btnSec1Click(int tag) {
    if (tag < 0 || tag > 4) return;
    // Each button covers seven numbers by list index: tag 1 sets indexes 7 and 13, which are 08
    // and 14, and tag 4 ends at index 34, the last item, 35.
    cbxSecMin->setCurrentIndex(tag * 7);
    cbxSecMax->setCurrentIndex(tag * 7 + 6);
}

TfrmFltMissSection::TfrmFltMissSection(QWidget* parent) : TfrmFzValFltBase(parent) {
    setObjectName(QStringLiteral("frmFltMissSection"));
    setWindowTitle(QStringLiteral("遗漏区间过滤"));
    HelpContext = help::MissSectionFilter;
    pnlItem->setVisible(false);
    // Missing counts start at 0 and are not padded. The two nulls leave out the zone buttons,
    // whose fixed steps of seven fit only the number list.
    SetEditor(intervalEditor(QStringLiteral("[号码遗漏值区间]"), cbxSecMin, cbxSecMax, D::NumberItems(0, 180),
                             QStringLiteral("0"), QStringLiteral("8"), nullptr, nullptr));
    fraCheck = D::PositionFrame(nullptr);
    SetEditor(fraCheck);
    lblVal->setText(QStringLiteral("[保留区间出号个数]"));
    btnHisErr->setVisible(false);
}

QString TfrmFltMissSection::GetLineHead(bool ask) { return sectionHead(this, fraCheck, cbxSecMin, cbxSecMax, ask); }

void TfrmFltMissSection::SetLineHead(const QString& head) { showSectionHead(head, fraCheck, cbxSecMin, cbxSecMax); }

std::unique_ptr<TFilter> TfrmFltMissSection::CreateFilter() { return std::make_unique<TMissSectionFilter>(); }

} // namespace dv

namespace dv {

bool TSectionFilter::EditSettings() {
    // The dialog lives for this one call, and the result of EditFilter is passed on as the answer.
    TfrmFltSection dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

bool TMissSectionFilter::EditSettings() {
    TfrmFltMissSection dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
