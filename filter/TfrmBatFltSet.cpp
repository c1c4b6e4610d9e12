/*
 * Hooks the shared bet-file reader into the batch fitting dialog and gives plug-ins an entry that
 * refuses a null set.
 */
#include "TfrmBatFltSet.h"

#include "unt_SsqShare.h"

namespace dv {

void TfrmBatFltSet::LoadBetFile(const QString& file, QStringList& list) { TSsqShare::LoadChipFileToList(file, list); }

TfrmBatFltSetBase* TfrmBatFltSet::CreateForm(QWidget* parent) { return new TfrmBatFltSet(parent); }

bool PluginBatFltCond(TBatFltSet* set) {
    if (!set) return false;
    return TfrmBatFltSetBase::Execute(&TfrmBatFltSet::CreateForm, *set);
}

} // namespace dv
