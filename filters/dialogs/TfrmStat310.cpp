/*
 * Counts how often each front number occurs in a list of compounds and shows number, count and
 * share in a read-only table of three columns. The static entry builds the dialog, lets it count
 * first and opens it modally only when the count ran to its end. The list is counted in slices, so
 * that a long one can move the progress dialog and notice a cancel between two slices. The number
 * rows are filled after the last slice, since a share needs the final total.
 */
#include "TfrmStat310.h"

#include "TfrmProgress.h"
#include "unt_CurLotDef.h"
#include "unt_MediaLines.h"
#include "unt_ModalSeam.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {

TfrmStat310::TfrmStat310(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmStat310"));
    setWindowTitle(QStringLiteral("投注号码统计"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    sgrdResultCodeCount = new QTableWidget(this);
    sgrdResultCodeCount->setObjectName(QStringLiteral("sgrdResultCodeCount"));
    sgrdResultCodeCount->horizontalHeader()->setVisible(false);
    sgrdResultCodeCount->verticalHeader()->setVisible(false);
    sgrdResultCodeCount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrdResultCodeCount->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgrdResultCodeCount->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgrdResultCodeCount->verticalHeader()->setDefaultSectionSize(20);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(sgrdResultCodeCount, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 560);
}

bool TfrmStat310::SetCompounds(const QStringList& compounds) {
    const int n = int(compounds.size());
    // Long lists show their progress and may be cancelled.
    TfrmProgress* progress = n > 200 ? TfrmProgress::Instance() : nullptr;
    if (progress) {
        progress->SetMax(n);
        progress->SetInfo(QStringLiteral("正在进行号码个数统计，请稍等..."));
        progress->SetPosition(0);
    }
    TMediaLines::TCodeStat stat;
    constexpr int kStep = 200;
    bool cancelled = false;
    // With n = 450 the slices start at 0, 200 and 400; mid() cuts the last one to 50 compounds and
    // the position shown goes 200, 400, 450.
    for (int from = 0; from < n; from += kStep) {
        const TMediaLines::TCodeStat part = TMediaLines::CountFrontCodes(compounds.mid(from, kStep));
        for (size_t k = 0; k < stat.Counts.size(); ++k) stat.Counts[k] += part.Counts[k];
        stat.Total += part.Total;
        stat.Skipped += part.Skipped;
        if (progress) {
            progress->SetPosition(std::min(from + kStep, n), false);
            // Read after the slice has been added, so a cancel during the last slice still counts
            // as one.
            if (progress->Cancelled()) {
                cancelled = true;
                break;
            }
        }
    }
    if (progress) progress->close();
    const int first = LotteryInfo.FrontMin, last = LotteryInfo.FrontMax;
    QTableWidget* g = sgrdResultCodeCount;
    g->clear();
    g->setColumnCount(3);
    // Row 0 holds the headings, because the table's own headers are hidden. Numbers 1 to 35 need
    // 35 - 1 + 2 = 36 rows; after a cancel the heading row stands alone.
    g->setRowCount(cancelled ? 1 : last - first + 2);
    auto cell = [g](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (r == 0) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(g->palette().button());
        }
        // The table owns its items, and clear() above deletes those of an earlier call.
        g->setItem(r, c, item);
    };
    cell(0, 0, QStringLiteral(" 号码"));
    cell(0, 1, QStringLiteral(" 出号次数"));
    cell(0, 2, QStringLiteral(" 百分比"));
    if (cancelled) return false;
    for (int k = first; k <= last; ++k) {
        const int r = k - first + 1;
        // Number k is counted at index k - 1. A number outside 1 to 35 shows 0 without touching
        // the array.
        const int32_t count = (k >= 1 && k <= 35) ? stat.Counts[size_t(k - 1)] : 0;
        cell(r, 0, QStringLiteral(" %1").arg(k, 2, 10, QChar(u'0')));
        cell(r, 1, QStringLiteral(" %1").arg(count));
        cell(r, 2, u' ' + TMediaLines::ShareText(count, stat.Total));
    }
    g->setCurrentItem(nullptr);
    return true;
}

void TfrmStat310::ShowCodeStat(const QStringList& compounds, const QString& caption, QWidget* parent) {
    TfrmStat310 form(parent);
    if (!caption.isEmpty()) form.setWindowTitle(caption);
    // A cancelled count has nothing to show.
    if (!form.SetCompounds(compounds)) return;
    TModalSeam::Exec(&form);
}

} // namespace dv
