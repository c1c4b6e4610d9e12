#pragma once
// Setting dialog of the digit-feature filter: a feature and per position the class the number
// must have, keep or delete. Line: K-|D- feature ":" pattern. Example: K-数字奇偶特征:1*0****
#include "TfrmSupFltBase.h"

class QGroupBox;
class QRadioButton;

namespace dv {

class TfraChipEigen;

class TfrmFltCodeEigen : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCodeEigen(QWidget* parent = nullptr);

    // The seven features in their order, and the position items of each.
    static QStringList FeatureNames();
    static QStringList FeatureItems(const QString& feature);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    // feature ":" pattern
    QString GetAideText() override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant on the feature and pattern; its answer is not used.
    void btnHisFltClick() override;
    void cbxTypeChange();
    void btnHisConnClick();

    QGroupBox* grpbFilter = nullptr;
    TfraChipEigen* fraChipEigen1 = nullptr;
    QRadioButton* rdbKeep = nullptr;
    QRadioButton* rdbDelete = nullptr;
    QPushButton* btnHisConn = nullptr;
};

} // namespace dv
