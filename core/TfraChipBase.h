#pragma once
// Base of the number-entry frames (ball grid, positional entry, the filters' digit frames).
#include "TfrmBase.h"

#include <QString>
#include <functional>

class QLabel;

namespace dv {

class TfraChipBase : public TfraBase {
    Q_OBJECT
public:
    explicit TfraChipBase(QWidget* parent = nullptr);

    // Info label := GetInfoText (when set), then the change callback (when set).
    virtual void DoChange();
    // Keeps the issue; clears the info label and the callback. Subclasses then find their controls.
    virtual void InitFrame(const QString& issue);
    // Shows a bet text; false when there is nothing to show.
    virtual bool SetChipText(const QString& text);
    // The bet text of the selection.
    virtual QString GetChipText() const;
    // The base gives the bet text; subclasses give a summary.
    virtual QString GetInfoText() const;
    // Only frames with selectable numbers supply these.
    virtual void SetEnabledCodes(const QString& text, bool onlyListed);
    virtual void SelectAll();
    virtual void ClearAll();
    virtual void RandomPick();
    virtual void SmartPick();
    virtual void SetOnChange(std::function<void()> callback);

    TfraChipBase& SetInfoLabel(QLabel* label);
    QLabel* InfoLabel() const { return m_InfoLabel; }
    const QString& Issue() const { return m_Issue; }

private:
    QString m_Issue;
    QLabel* m_InfoLabel = nullptr;
    std::function<void()> m_OnChange;
};

} // namespace dv
