#pragma once
// Setting dialog of the item-value and consecutive-number filters: an item over chosen
// positions and the values it may take, ticked in the value group. Line: item|mask:values.
#include "TfrmFzValFltBase.h"

namespace dv {

class TfraLotCodeCheck;

class TfrmFltCommVal : public TfrmFzValFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCommVal(QWidget* parent = nullptr);

    // 0 the count items ("分组号码过滤"), 2 the consecutive-number items ("连续号码过滤").
    void SetKind(int kind);
    int Kind() const { return FKind; }
    static QStringList KindItems(int kind);
    static int KindHelpContext(int kind);

    QString GetLineHead(bool ask) override;
    void SetLineHead(const QString& head) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    void btnAllAddClick();
    void btnResultStatClick();

    TfraLotCodeCheck* fraCheck = nullptr;
    QPushButton* btnAllAdd = nullptr;

private:
    int FKind = 0;
};

} // namespace dv
