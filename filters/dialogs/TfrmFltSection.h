#pragma once
// Setting dialogs of the interval and missing-count interval filters: how many numbers at
// chosen positions lie in an interval (of numbers, or of missing counts) must be one of the
// ticked counts. Line: mask|lower-upper:counts.
#include "TfrmFzValFltBase.h"

namespace dv {

class TfraLotCodeCheck;

class TfrmFltSection : public TfrmFzValFltBase {
    Q_OBJECT
public:
    explicit TfrmFltSection(QWidget* parent = nullptr);

    QString GetLineHead(bool ask) override;
    void SetLineHead(const QString& head) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // 一区 .. 五区 (tags 0-4): 01-07, 08-14, 15-21, 22-28, 29-35.
    void btnSec1Click(int tag);

    QComboBox* cbxSecMin = nullptr;
    QComboBox* cbxSecMax = nullptr;
    QPushButton* btnSec[5] = {};
    TfraLotCodeCheck* fraCheck = nullptr;
};

class TfrmFltMissSection : public TfrmFzValFltBase {
    Q_OBJECT
public:
    explicit TfrmFltMissSection(QWidget* parent = nullptr);

    QString GetLineHead(bool ask) override;
    void SetLineHead(const QString& head) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    QComboBox* cbxSecMin = nullptr;
    QComboBox* cbxSecMax = nullptr;
    TfraLotCodeCheck* fraCheck = nullptr;
};

} // namespace dv
