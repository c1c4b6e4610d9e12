#pragma once
// Setting dialog of the grouped item filters (sums, breaks, missing-count sum, dispersion and
// skew, last digits): an item over chosen positions, keep or delete, and its values typed or
// picked. Line: K-|D- item|mask:values (a list, or min~max).
#include "TfrmFzFltBase.h"

namespace dv {

class TfraLotCodeCheck;

class TfrmFltCommFz : public TfrmFzFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCommFz(QWidget* parent = nullptr);

    // 1 sums, 2 breaks, 3 missing-count sum, 4 dispersion and skew, 5 last digits: the items,
    // the help topic and the buttons the kind offers.
    void SetKind(int kind);
    int Kind() const { return FKind; }
    static int KindHelpContext(int kind);

    QString GetLineHead(bool ask) override;
    void SetLineHead(const QString& head) override;
    QString GetItemName() override;
    QString GetAideText() override;
    std::unique_ptr<TFilter> CreateFilter() override;

    void btnAllAddClick();
    void btnHisConnClick();
    void btnResultStatClick();

    QComboBox* cbxFZType = nullptr;
    TfraLotCodeCheck* fraCheck = nullptr;
    QPushButton* btnResultStat = nullptr;
    QPushButton* btnAllAdd = nullptr;
    QPushButton* btnHisConn = nullptr;

private:
    int FKind = 0;
};

} // namespace dv
