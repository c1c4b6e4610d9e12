#pragma once
// Modal ball picker: one zone of a ball grid (0 front, 1 back).
#include "TfrmBase.h"

class QPushButton;

namespace dv {

class TfraLotFsChip;

class TfrmSelectBall : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmSelectBall(QWidget* parent = nullptr);

    void SetZone(int zone);
    int Zone() const { return m_Zone; }
    void SetEnabledBalls(const QString& text, bool onlyListed);
    void SetSelected(const QString& text);
    QString GetSelected() const;
    void SetMaxSelect(int n);

    TfraLotFsChip* fraChip = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    int m_Zone = 0;
};

} // namespace dv
