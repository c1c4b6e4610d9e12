#pragma once
// Modal editing of one bet on a ball grid; the caller takes the text when Cancelled is false.
#include "TfrmFileBase.h"

class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace dv {

class TfraLotFsChip;

class TfrmChipEditBase : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmChipEditBase(QWidget* parent = nullptr);

    virtual bool SetChipText(const QString& text);
    QString GetChipText() const;
    void SetEnabledCodes(const QString& text, bool onlyListed);
    virtual bool IsChipValid() const;
    // "确定": closes when the bet is valid, else warns and stays.
    void btnOKClick();

    bool Cancelled = true;
    bool NoSharp = false;
    int HelpContext = 0;

    QGroupBox* grpChip = nullptr;
    TfraLotFsChip* fraChip = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    static QString InvalidText() { return QStringLiteral("对不起，请输入一个完整的单式或复式投注！"); }

protected:
    // Rows of the subclasses go between the grid and the buttons.
    QVBoxLayout* ExtraLayout() const { return m_Extra; }

private:
    QVBoxLayout* m_Extra = nullptr;
};

} // namespace dv
