#pragma once
// "媒体命中范围批量设置": hit and tolerance ranges by the size of a line's compound, twelve size
// classes from single bets to more than 50000 bets; saved to and loaded from a text file.
#include "TfrmFileBase.h"
#include "unt_MediaFiles.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace dv {

class TfrmSupFltShotSet : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmSupFltShotSet(QWidget* parent = nullptr);

    static constexpr int kClasses = 12;
    // The class's bet-count range as its box's hint holds it ("2-16").
    static QString ClassHint(int sizeClass);

    // The checked classes in order; false (with the warning, the list focused) when a
    // checked class has a list without a value or a range the wrong way round.
    bool GetShotSets(TArrChipShotSet& sets, bool showMessage = true);
    // Whether the ranges go to the selected media only.
    bool SelectedOnly() const;

    // The file text of the checked classes: hint "|" hit min "-" hit max ":" tolerance min "-"
    // tolerance max, CR LF after each.
    QString SaveText() const;
    // Every box unchecked, then each line naming a class checks it and selects its values.
    void LoadText(const QString& text);

    void btnOKClick();
    void btnSaveClick();
    void btnLoadClick();

    std::array<QCheckBox*, kClasses> chkChipCount{};
    std::array<QComboBox*, kClasses> cbxShotMin{}, cbxShotMax{}, cbxErrMin{}, cbxErrMax{};
    QGroupBox* grpSet = nullptr;
    QRadioButton* rdbSelected = nullptr;
    QRadioButton* rdbAll = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;

private:
    void UpdateEnabled(int i);
};

} // namespace dv
