#pragma once
// The issue-range pair of combo boxes that the history windows share.
#include <QString>

class QComboBox;

namespace dv {

// Fills both boxes with the drawn issues (newest first); the upper bound is the newest drawn
// issue before the current one, the lower bound lies span issues further back.
void FillIssueRangeBoxes(QComboBox* cbxMin, QComboBox* cbxMax, const QString& curIssue, int span);

} // namespace dv
