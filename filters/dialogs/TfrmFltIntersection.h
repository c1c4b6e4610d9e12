#pragma once
// Setting dialog of "交集滤除" and "交集保留": a list of compounds picked on the ball grid; a bet
// inside any of them is removed (or, for the keep type, only such bets are kept). The list is
// one condition and has no own tolerance range.
#include "TfrmSupFltBase.h"

namespace dv {

class TfraLotFsChip;

class TfrmFltIntersection : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltIntersection(QWidget* parent = nullptr);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    // A keep filter when the caption is "交集保留", else a delete filter.
    std::unique_ptr<TFilter> CreateFilter() override;
    // The note of the keep type.
    void SetKeepMode(bool keep);

    void btnLoadFileClick();
    void btnSaveFileClick();

    TfraLotFsChip* fraChip = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnLoadFile = nullptr;
    QPushButton* btnSaveFile = nullptr;

    static QString DeleteNote() { return QStringLiteral("注：跟以上任一复式相同的注将被滤除"); }
    static QString KeepNote() { return QStringLiteral("注：跟以上任一复式相同的注将被保留"); }
};

} // namespace dv
