#pragma once
// The ball grid: 35 front and 12 back balls that the user clicks, types or picks. A ball is
// selected when it shows its zone's colour and is enabled and not hidden.
#include "TfraChipBase.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace dv {

class TfraLotFsChip;

// One clickable ball.
class TBallLabel : public QLabel {
    Q_OBJECT
public:
    TBallLabel(const QString& caption, int zoneTag, QWidget* parent);
    void SetColor(const QColor& c);
    QColor Color() const { return m_Color; }
    int ZoneTag() const { return m_Tag; }
    int Number() const { return text().toInt(); }

signals:
    void pressed(TBallLabel* ball);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void UpdateStyle();
    QColor m_Color;
    int m_Tag = 1;
};

class TfraLotFsChip : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraLotFsChip(QWidget* parent = nullptr);

    static QColor FrontColor() { return QColor(255, 128, 0); }  // 33023
    static QColor BackColor() { return QColor(103, 206, 211); } // 13880935
    static QColor UnselectedColor();

    // The lenient number reading: blanks, commas and minus signs (any non-digit) separate
    // numbers; a run of digits is read two digits at a time ("010306" is 1, 3, 6).
    static QList<int> ReadNumbers(const QString& text);
    // Why a typed compound ("01 02 03 + 04 05", "010203+0405") cannot be put on the grid: a
    // second "+", a character that is no digit, a number that is not two digits or lies outside
    // its zone. Empty when it can.
    static QString CheckInputText(const QString& text);

    void InitFrame(const QString& issue) override;
    bool SetChipText(const QString& text) override;
    QString GetChipText() const override;
    QString GetInfoText() const override;
    void SetEnabledCodes(const QString& text, bool onlyListed) override;
    void SelectAll() override;
    void ClearAll() override;
    void RandomPick() override;
    void SmartPick() override {}

    QString GetFrontText() const;
    QString GetBackText() const;
    bool SetFrontText(const QString& text);
    bool SetBackText(const QString& text);
    void SetFrontEnabled(const QString& text, bool onlyListed);
    void SetBackEnabled(const QString& text, bool onlyListed);
    TfraLotFsChip& SetMaxSelect(int n);
    int MaxSelect() const { return m_MaxSelect; }

    // Ball n of the zone (1 front, 2 back); nullptr outside the zone.
    TBallLabel* Ball(int zoneTag, int n) const;
    bool IsSelected(const TBallLabel* ball) const;

    // Per-zone buttons (zone 1 front, 2 back).
    void InputCodes(int zoneTag);   // "录入"
    void RandomZone(int zoneTag);   // "机"
    void ClearZone(int zoneTag);    // "清"
    void SmartZone(int zoneTag);    // "智能"
    void SelectZone(int zoneTag);   // "全"
    void InvertZone(int zoneTag);   // "反"

    void lblChipMouseDown(TBallLabel* ball);

    QGroupBox* pnlBaseCode = nullptr;
    QGroupBox* pnlSpecCode = nullptr;
    std::array<QPushButton*, 3> btnInputCode{};
    std::array<QPushButton*, 3> btnRandomBall{};
    std::array<QPushButton*, 3> btnClear{};
    std::array<QPushButton*, 3> btnSmart{};
    std::array<QPushButton*, 3> btnSelectAll{};
    std::array<QPushButton*, 3> btnInvert{};
    std::array<QLineEdit*, 3> edtBallInput{};

private:
    QGroupBox* BuildZone(int zoneTag);
    bool SetZoneText(int zoneTag, const QString& text);
    QString ZoneText(int zoneTag) const;
    void SetZoneEnabled(int zoneTag, const QString& text, bool onlyListed);
    int SelectedCount() const;
    bool PanelActive(const QGroupBox* panel) const;
    void edtBallInputChange(int zoneTag);
    QColor ZoneColor(int zoneTag) const { return zoneTag == 1 ? FrontColor() : BackColor(); }
    int ZoneFirst(int zoneTag) const { return zoneTag == 1 ? 1 : 36; }
    int ZoneSize(int zoneTag) const { return zoneTag == 1 ? 35 : 12; }

    // Entry 0 unused (the maximum is m_MaxSelect), 1-35 front, 36-47 back.
    std::array<TBallLabel*, 48> m_Balls{};
    int m_MaxSelect = 47;
};

} // namespace dv
