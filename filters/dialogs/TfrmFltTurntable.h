#pragma once
// Setting dialog of the turntable filter: the circles and lines of the turntable whose front
// numbers are counted, and the range the count must lie in. Line: names joined by "+", ":",
// min "~" max. Example: A圈+b1线:1~3
#include "TfrmSupFltBase.h"

#include <QColor>

class QCheckBox;
class QGroupBox;

namespace dv {

// The drawing of the turntable: four circles crossed by four lines through the middle, the
// numbers 1-32 where they meet; the numbers of the ticked names are painted.
class TTurntableView : public QWidget {
    Q_OBJECT
public:
    explicit TTurntableView(QWidget* parent = nullptr);
    // Number bits (number n = bit n-1) painted as chosen.
    void SetMarked(uint64_t numbers);
    uint64_t Marked() const { return FMarked; }
    QColor ShapeColor(int number) const;
    QSize sizeHint() const override { return {360, 360}; }
    QSize minimumSizeHint() const override { return {330, 330}; }

    static QColor MarkColor() { return QColor(0x80, 0xFF, 0xFF); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint64_t FMarked = 0;
};

class TfrmFltTurntable : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltTurntable(QWidget* parent = nullptr);

    // The captions of the ticked names joined by "+" (empty when none).
    QString GetAideText() override;
    // names ":" min "~" max; empty without a name, and min above max is refused.
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant's range goes into the two combos.
    void btnHisFltClick() override;
    // Repaints the numbers of the ticked names.
    void chkRange1Click();

    QGroupBox* grpbFilter = nullptr;
    TTurntableView* imgTurntable = nullptr;
    QCheckBox* chkRange[12] = {};
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;

    static QStringList RangeNames();
};

} // namespace dv
