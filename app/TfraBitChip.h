#pragma once
// Positional entry: one group of numbers for each of the seven positions of a bet (front 1-5,
// back 1-2); the text is the seven groups joined by ",".
#include "TfraChipBase.h"

#include <array>

class QLineEdit;
class QMenu;
class QPushButton;

namespace dv {

class TfraBitChip : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraBitChip(QWidget* parent = nullptr);

    void InitFrame(const QString& issue) override;
    bool SetChipText(const QString& text) override;
    QString GetChipText() const override;
    QString GetInfoText() const override;
    void ClearAll() override;

    // "选号" of position 1..7.
    void btnCodeClick(int position);
    // "图" of position 1..7: the trend menu at the mouse.
    void btnStatClick(int position);
    // A trend item: the filter assistant for the remembered position.
    void ShowTrend(const QString& hint);
    int TrendPosition() const { return m_TrendPos; }

    std::array<QLineEdit*, 8> edtCode{};
    std::array<QPushButton*, 8> btnCode{};
    std::array<QPushButton*, 8> btnStat{};
    QMenu* pmnTrend = nullptr;

private:
    int m_TrendPos = 1;
};

} // namespace dv
