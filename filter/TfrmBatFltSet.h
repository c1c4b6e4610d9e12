#pragma once
// The program's batch fitting dialog: draws of every game in the range, bet files read by the
// shared bet-file loader.
#include "TfrmBatFltSetBase.h"

namespace dv {

class TfrmBatFltSet : public TfrmBatFltSetBase {
    Q_OBJECT
public:
    explicit TfrmBatFltSet(QWidget* parent = nullptr) : TfrmBatFltSetBase(parent) {}
    void LoadBetFile(const QString& file, QStringList& list) override;
    static TfrmBatFltSetBase* CreateForm(QWidget* parent);

protected:
    bool WithLotteryId() const override { return false; }
};

// The same dialog for filter plug-ins (they receive its address through "BatFltCondFunc").
bool PluginBatFltCond(TBatFltSet* set);

} // namespace dv
