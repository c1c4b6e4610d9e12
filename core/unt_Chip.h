#pragma once
// The bet project of this game: every bet method, the shrink by wheel matrices and the
// covers that shrink an existing result.
#include "unt_Chip_Base.h"

class TCombination;

class TChip : public TChipBase {
public:
    TChip() = default;

    int64_t DanTuo() override;
    int64_t Shrink() override;
    int64_t FullCombine() override;
    int64_t DanFullCombine() override { return DanTuo(); }
    int64_t FullConvert() override {
        SetOutput({}, 0);
        return 0;
    }
    int64_t Immit() override;
    int64_t Overlay() override;
    int64_t GetResultCount() override;
    bool CheckSetting() override;
    void Reset() override { TChipBase::Reset(); }
    int64_t ShrinkResult(int mode, const QString& extra) override;

    int64_t MatrixShrink(int K, int N, int M);
    int64_t DanMatrixShrink(int K, int N, int M, const QString& bankers);

    // The last-digit overlay setting ("37:1-2;...") as number groups over the compound's
    // front numbers ("07 17 27 03 13 ...:1-2;...").
    static QString LastDigitGroups(const QString& setting, const QStringList& frontList);

protected:
    // Every 5-number combination of `numbers` holding min..max of `bankers`, each with the
    // compound's back numbers.
    int64_t DanChips(const QString& numbers, const QString& bankers, int min, int max);

private:
    // Back numbers of the compound as record bits, and the bets one front combination makes.
    uint64_t BackBits() const;
    int64_t BackFactor() const;
    // The compound's own numbers as one record, the template every expansion keeps.
    TBinChipF CompoundTemplate() const;
    // Runs `comb` in `mode` and makes its records the output; false (and the error set)
    // when there are too many to expand, the output then left as it was.
    bool ExpandBets(TCombination& comb, int mode, int64_t& total);
    // The wheel's lines over the compound's front numbers, each with fixedBits and the back
    // numbers, as the output; K is the wheel's line size.
    int64_t WheelOutput(int K, const std::vector<uint64_t>& lines, uint64_t fixedBits);
    bool ReadWheel(int K, int n, int N, int M, std::vector<uint64_t>& lines, int64_t& status);
};
