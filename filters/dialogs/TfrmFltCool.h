#pragma once
// Setting dialog of "冷号过滤": a compound of cold numbers picked on the ball grid among the
// numbers of the main window's compound, and the allowed count of them in a bet.
// Line: bet text ":" min "~" max.
#include "TfrmSupFltBase.h"

namespace dv {

class TfraLotFsChip;

class TfrmFltCool : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCool(QWidget* parent = nullptr);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    QString GetAideText() override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;

    // The balls that may be chosen: the numbers of the main window's compound and those of the
    // given text (a line's compound), so loading a line never loses its numbers.
    void EnableCodes(const QString& extra);
    // The compounds of the condition lines.
    QStringList CompoundList() const;

    void btnResultStatClick();
    void btnHitSortClick();
    void btnLoadFileClick();
    void btnSaveFileClick();

    TfraLotFsChip* fraChip = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnResultStat = nullptr;
    QPushButton* btnHitSort = nullptr;
    QPushButton* btnLoadFile = nullptr;
    QPushButton* btnSaveFile = nullptr;

    static QString NoCompoundText() { return QStringLiteral("对不起，请选择冷号复式！"); }
    static QString NoRangeText() { return QStringLiteral("对不起，请设置冷号个数的范围！"); }
};

} // namespace dv
