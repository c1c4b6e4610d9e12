#pragma once
// "投注号码统计": how often each front number occurs among a list of compounds, with its share
// of all numbers counted.
#include "TfrmBase.h"

#include <QStringList>

class QPushButton;
class QTableWidget;

namespace dv {

class TfrmStat310 : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmStat310(QWidget* parent = nullptr);

    // Counts the compounds and fills the grid (with the progress dialog above 200 compounds;
    // a cancel leaves the grid empty). False when cancelled.
    bool SetCompounds(const QStringList& compounds);
    // The window for a list of compounds, shown modally.
    static void ShowCodeStat(const QStringList& compounds, const QString& caption, QWidget* parent = nullptr);

    QTableWidget* sgrdResultCodeCount = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace dv
