#pragma once
// "超级媒体对比过滤": per line two media recommendations; the number of numbers a bet shares with
// medium A minus the number it shares with medium B must lie in a range (own count), and in a
// wider range (super count). The first line (after the tolerance lines) lists the media of the
// dialog unless it has the form of a condition line.
// Line: name A "|" bet A "-" name B "|" bet B ":" min "~" max "|" tolerance min "~" tolerance max.
// Example: 体坛周报|01 03 09 15 22 27 + 04 11-南方体育|02 03 10 15 28 33 + 01 11:-2~2|-4~4
// The run computes each medium's hits once per bet and adds up the lines of one medium A with
// one range over runs of media B at once, so all pairs of 150 media cost about 150 steps a bet.
#include "unt_LineFilter.h"

#include <memory>

namespace dv {

struct TSupMCompCond : TLineCond {
    uint64_t A = 0, B = 0;
    int32_t Min = 0, Max = 0, TolMin = 0, TolMax = 0;
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Mask() & A) - PopCount64(bet.Mask() & B); }
    unsigned Marks(int64_t d) const {
        if (d >= Min && d <= Max) return 0;
        return kOwnMark | ((d < TolMin || d > TolMax) ? kSuperMark : 0u);
    }
    int32_t Verdict(unsigned marks) const { return (marks & kSuperMark) ? 2 : (marks & kOwnMark) ? 1 : 0; }
};

// The conditions regrouped for the run: distinct media, and per medium A and range the media B
// as runs of consecutive indexes.
class TMediaCompPlan {
public:
    void Build(const std::vector<TSupMCompCond>& conds);
    // Counts of a bet holding at most 7 numbers (hits of a medium then fit 0-7).
    void Count(uint64_t bet, int32_t& own, int32_t& super) const;
    size_t MediaCount() const { return FMedia.size(); }

private:
    struct TRange {
        std::array<uint64_t, 8> Own{}, Super{}; // by hits of A: byte v = 0xFF when hits v of B fail
        std::array<std::array<uint8_t, 8>, 8> Marks{};
    };
    struct TGroup {
        uint32_t A = 0, Range = 0, FirstRun = 0, Runs = 0;
    };
    struct TRun {
        uint32_t From = 0, To = 0;
    };
    struct TLine {
        uint32_t A = 0, B = 0, Range = 0;
    };
    std::vector<uint64_t> FMedia;
    std::vector<TRange> FRanges;
    std::vector<TGroup> FGroups;
    std::vector<TRun> FRuns;
    std::vector<TLine> FLines;
    bool FPacked = false; // at most 255 media: counts of media by hits packed in bytes
};

class TSupMCompFlt : public TLineFilterOf<TSupMCompCond> {
public:
    TSupMCompFlt();
    DV_FILTER_CLONE(TSupMCompFlt)
    // Its setting dialog (dialogs/TfrmFltSupMComp).
    bool EditSettings() override;

    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override;
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override;
    // Whether the last preparation took the first line as the media line.
    bool HadMediaLine() const { return FMediaLine; }

protected:
    TSupMCompFlt(const TSupMCompFlt&) = default;
    void ClearConditions() override;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool LoadHistory(QString& why) override;

private:
    void Judge(uint64_t mask, int32_t& own, int32_t& super) const;
    bool FMediaLine = false;
    std::shared_ptr<const TMediaCompPlan> FPlan; // shared by the worker copies
};

} // namespace dv
