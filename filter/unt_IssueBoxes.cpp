/*
 * Fills two combo boxes from one issue list and preselects a range by index, relying on the list
 * running newest first.
 */
#include "unt_IssueBoxes.h"

#include "unt_LotIssue.h"

#include <QComboBox>
#include <QStringList>
#include <algorithm>

namespace dv {

void FillIssueRangeBoxes(QComboBox* cbxMin, QComboBox* cbxMax, const QString& curIssue, int span) {
    const QStringList issues = TLotIssueOne::GetIssueList(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    cbxMin->clear();
    cbxMax->clear();
    cbxMin->addItems(issues);
    cbxMax->addItems(issues);
    if (issues.isEmpty()) return;
    const int cur = int(issues.indexOf(curIssue));
    // An unknown current issue, or the oldest one, falls back to index 0.
    const int maxIndex = cur >= 0 && cur + 1 < issues.size() ? cur + 1 : 0;
    cbxMax->setCurrentIndex(maxIndex);
    // With maxIndex 3 and span 10 this picks index 12, or the oldest entry if the list is shorter;
    // a span below 1 counts as 1.
    cbxMin->setCurrentIndex(std::min(int(issues.size()) - 1, maxIndex + std::max(1, span) - 1));
}

} // namespace dv
