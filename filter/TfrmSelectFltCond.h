#pragma once
// Picks one condition when a single-filter file holds several for the same filter type.
#include "TfrmFileBase.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;

namespace dv {

class TJorviListView;

struct TFltStrSet {
    QString Key;
    QString Cond;
};
using TArrFltStrSet = QList<TFltStrSet>;

// The candidates of the last SelectCondition call.
extern TArrFltStrSet FltStrSets;

class TfrmSelectFltCond : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmSelectFltCond(QWidget* parent = nullptr);

    // The condition of the file's section "过滤" whose key holds the type name: empty without a
    // file or a match, the value itself for one match, the user's choice for several (empty when
    // cancelled). Throws EFileError when the file cannot be read.
    static QString SelectCondition(const QString& fileName, const QString& typeName);

    // Lists the candidates, the first one selected.
    void ShowCandidates(const TArrFltStrSet& candidates);
    void btnOKClick();

    QString SelectedCond;

    QLabel* lblTitle = nullptr;
    QLabel* lblNote = nullptr;
    TJorviListView* lvwFltCond = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace dv
