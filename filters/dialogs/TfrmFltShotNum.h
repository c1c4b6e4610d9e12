#pragma once
// Setting dialog of "号码匹配过滤": a compound picked on the ball grid and the allowed counts of
// numbers a bet shares with it, ticked. Line: bet text ":" counts.
#include "TfrmFzValFltBase.h"

namespace dv {

class TfraLotFsChip;

class TfrmFltShotNum : public TfrmFzValFltBase {
    Q_OBJECT
public:
    explicit TfrmFltShotNum(QWidget* parent = nullptr);

    QString GetLineHead(bool ask) override;
    void SetLineHead(const QString& head) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    QStringList CompoundList() const;
    void btnResultStatClick();
    void btnHitSortClick();
    void btnLoadFileClick();
    void btnSaveFileClick();

    TfraLotFsChip* fraChip = nullptr;
    QPushButton* btnHitSort = nullptr;
    QPushButton* btnLoadFile = nullptr;
    QPushButton* btnSaveFile = nullptr;

    static QString NoCompoundText() { return QStringLiteral("对不起，请至少选择一个以上投注号码！"); }
};

} // namespace dv
