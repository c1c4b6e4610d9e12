#pragma once
// Smart pick of back numbers from the draw history; the red dialog derives from it.
#include "TfrmBase.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QVBoxLayout;

namespace dv {

class TfrmSmartBlueChip : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmSmartBlueChip(QWidget* parent = nullptr);

    // The numbers of the chosen method for the current issue (blank-separated two digits).
    virtual QString Pick();
    // "历史命中": the bet assistant for the chosen method.
    virtual void ShowHistory();

    int IssueCount() const;
    int Position() const;
    // The checked method (index into Methods()).
    int MethodIndex() const;
    void SetMethodIndex(int i);
    const QList<QRadioButton*>& Methods() const { return m_Methods; }

    QGroupBox* grpMethod = nullptr;
    QGroupBox* grpParam = nullptr;
    QComboBox* cbxIssueCount = nullptr;
    QSlider* tkbChip1 = nullptr;
    QLabel* lblPosition = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHistory = nullptr;
    QLabel* lblNote = nullptr;

protected:
    // Replaces the methods; tag 1 disables the parameters while checked.
    void SetMethods(const QStringList& captions, const QList<int>& tags);
    void MethodClick();

private:
    QVBoxLayout* m_MethodLayout = nullptr;
    QList<QRadioButton*> m_Methods;
};

} // namespace dv
