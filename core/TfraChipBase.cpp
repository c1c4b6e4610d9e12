/*
 * Gives a chip-choosing frame its default behaviour: the choice methods do nothing, and DoChange
 * refreshes the optional label before it calls the optional callback.
 */
#include "TfraChipBase.h"

#include <QLabel>

namespace dv {

TfraChipBase::TfraChipBase(QWidget* parent) : TfraBase(parent) {}

void TfraChipBase::DoChange() {
    if (m_InfoLabel) m_InfoLabel->setText(GetInfoText());
    if (m_OnChange) m_OnChange();
}

// Drops the label and the callback, so SetInfoLabel and SetOnChange must come after this call.
void TfraChipBase::InitFrame(const QString& issue) {
    m_Issue = issue;
    m_InfoLabel = nullptr;
    m_OnChange = nullptr;
}

bool TfraChipBase::SetChipText(const QString&) { return false; }
QString TfraChipBase::GetChipText() const { return {}; }
QString TfraChipBase::GetInfoText() const { return GetChipText(); }
void TfraChipBase::SetEnabledCodes(const QString&, bool) {}
void TfraChipBase::SelectAll() {}
void TfraChipBase::ClearAll() {}
void TfraChipBase::RandomPick() {}
void TfraChipBase::SmartPick() {}
void TfraChipBase::SetOnChange(std::function<void()> callback) { m_OnChange = std::move(callback); }

TfraChipBase& TfraChipBase::SetInfoLabel(QLabel* label) {
    m_InfoLabel = label;
    return *this;
}

} // namespace dv
