#pragma once
// The assistants on the thirty-draw history: hand counts over the fixture's draws and small
// filter types whose behaviour a test can see (the issues they were prepared for, a fixed
// count, a failure at one issue).
#include "stat_window_fixture.h"

#include "unt_FilterCatalogue.h"
#include "unt_Filter_Base.h"
#include "unt_LotteryVar.h"

#include <QSet>
#include <functional>
#include <vector>

namespace dvtest {

// A fixture draw as numbers.
struct THandDraw {
    QString Issue;
    std::vector<int> Front, Back;
};

inline std::vector<THandDraw> HandDraws() {
    std::vector<THandDraw> out;
    for (int i = 0; i < StatDraws().size(); ++i) {
        THandDraw d;
        d.Issue = StatIssue(i + 1);
        const QStringList zones = StatDraws()[i].split(" + ");
        for (const QString& n : zones[0].split(' ')) d.Front.push_back(n.toInt());
        for (const QString& n : zones[1].split(' ')) d.Back.push_back(n.toInt());
        out.push_back(d);
    }
    return out;
}

inline int SharedCount(const std::vector<int>& a, const std::vector<int>& b) {
    int n = 0;
    for (int x : a)
        for (int y : b) n += x == y;
    return n;
}

// A filter of its own name whose count per draw is given by a function of the bet under test;
// it records the current issue at every preparation.
class ProbeFilter : public dv::TFilter {
public:
    ProbeFilter() { CountAsOne = false; }
    std::function<int32_t()> Count = [] { return 0; };
    bool ReadsIssue = false;
    QString FailAt;                    // preparing for this issue fails
    QString ThrowAt;                   // counting at this issue throws
    QStringList PreparedFor;           // CurIssue at each preparation
    int Prepares = 0;

    void CheckChip(const dv::TBetText&, int32_t& own, int32_t& super) override {
        if (!ThrowAt.isEmpty() && ::CurIssue == ThrowAt) throw std::runtime_error("probe");
        own = Count();
        super = 0;
    }
    bool EditSettings() override { return false; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override {
        ++Prepares;
        PreparedFor << ::CurIssue;
        return FailAt.isEmpty() || ::CurIssue != FailAt;
    }
    bool ParseToleranceLines() override { return true; }
    bool ReadsCurrentIssue() const override { return ReadsIssue; }
};

// Numbers of the bet under test.
inline int BufferFrontCount() { return std::popcount(ChipMask(FltChipF) & kFrontMaskBits); }
inline int BufferBackCount() { return std::popcount(ChipMask(FltChipF) & kBackMaskBits); }

class AssistantFixture : public StatWindowFixture {
protected:
    void SetUp() override {
        StatWindowFixture::SetUp();
        dv::RegisterCatalogueFilters();
        savedF_ = FltChipF;
        savedD_ = FltChipD;
    }
    void TearDown() override {
        FltChipF = savedF_;
        FltChipD = savedD_;
        StatWindowFixture::TearDown();
    }
    TBinChipF savedF_;
    TBinChipD savedD_;
};

} // namespace dvtest
