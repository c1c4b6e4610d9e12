#pragma once
// Helpers of the catalogue tests: bets from texts, prepared filters of a type, the counts of
// every evaluation path, random single bets and runs of a filter set on one and on all threads.
#include "../core/db_fixture.h"
#include "unt_AChipFunc.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_FilterRun.h"
#include "unt_LineFilter.h"
#include "unt_LotteryVar.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace dvtest {

inline uint64_t BetMask(const QString& text) {
    TBinChipF chip;
    TAChipFunc::StrToBinChip(text, chip);
    return ChipMask(chip);
}
inline dv::TBet Bet(const QString& text) { return dv::TBet(BetMask(text)); }
// The current-bet buffers of the calling thread, as the dialogs and validation fill them.
inline void SetBuffers(const QString& text) {
    const dv::TBet b = Bet(text);
    FltChipF = b.Record();
    FltChipD = b.Codes();
}

// A prepared filter of the type T over the condition text (lines joined by CR LF).
template <class T>
std::unique_ptr<T> Prepared(const QString& text) {
    auto f = std::make_unique<T>();
    f->FltText = text;
    EXPECT_TRUE(f->Prepare()) << text.toStdString() << " : " << f->PrepareErrorText().toStdString();
    return f;
}

// The raw own count of the bet, after checking that the run's block path, the worker copy, the
// statistics count and the explanation (all lines) agree with it.
inline int32_t OwnCount(dv::TLineFilter& f, const QString& betText) {
    const uint64_t m = BetMask(betText);
    int32_t own = -1, super = -1;
    f.CheckBet(dv::TBet(m), own, super);
    int32_t bo = -1, bs = -1;
    f.CheckBlock(&m, 1, &bo, &bs);
    EXPECT_EQ(bo, own) << betText.toStdString();
    auto copy = f.CloneForWorker();
    EXPECT_TRUE(copy) << "no worker copy";
    if (copy) {
        int32_t co = -1, cs = -1;
        copy->CheckBet(dv::TBet(m), co, cs);
        EXPECT_EQ(co, own);
    }
    int32_t so = -1, ss = -1;
    f.CountBetErrors(dv::TBet(m), so, ss);
    EXPECT_EQ(so, own) << "statistics count";
    dv::TDebugResult r;
    f.ExplainBet(dv::TBet(m), true, r);
    EXPECT_EQ(r.ErrCount, own) << "explanation";
    EXPECT_EQ(r.Lines.size(), f.ConditionCount());
    EXPECT_EQ(super, 0);
    return own;
}

// The explanation line of condition i for the bet.
inline dv::TOneDebugResult Explained(dv::TLineFilter& f, const QString& betText, int i = 0) {
    dv::TDebugResult r;
    f.ExplainBet(Bet(betText), true, r);
    return i < r.Lines.size() ? r.Lines[i] : dv::TOneDebugResult{};
}

// Uniform random single bets (a fixed seed: the same bets every run).
inline std::vector<uint64_t> RandomBets(int n, quint32 seed = 20) {
    QRandomGenerator rng(seed);
    std::vector<uint64_t> out;
    out.reserve(size_t(n));
    while (int(out.size()) < n) {
        uint64_t m = 0;
        while (std::popcount(m & kFrontMaskBits) < 5) m |= uint64_t(1) << rng.bounded(35);
        while (std::popcount(m & kBackMaskBits) < 2) m |= uint64_t(1) << (40 + rng.bounded(12));
        out.push_back(m);
    }
    return out;
}

inline TBinChipD Codes(uint64_t m) {
    TBinChipD c;
    TAChipFunc::MaskToCodes(m, c);
    return c;
}

class VectorSink : public dv::IChipSink {
public:
    std::vector<TBinChipF> Records;
    bool Append(const TBinChipF* r, size_t n) override {
        Records.insert(Records.end(), r, r + n);
        return true;
    }
};

// Single bets as the split writes them: front combinations outside, back pairs inside.
inline std::vector<TBinChipF> SplitOrderBets(int fronts, quint32 seed = 7) {
    std::vector<TBinChipF> out;
    for (uint64_t m : RandomBets(fronts, seed)) {
        const uint64_t front = m & kFrontMaskBits;
        for (int a = 0; a < 12; ++a)
            for (int b = a + 1; b < 12; ++b)
                out.push_back(MaskChip(front | uint64_t(1) << (40 + a) | uint64_t(1) << (40 + b)));
    }
    return out;
}

// Tables of lines x bets -> own counts, malformed texts, random bets against a plain loop.
struct CountCase {
    const char* text;
    const char* bet;
    int own;
};

template <class T>
void ExpectCounts(std::initializer_list<CountCase> cases) {
    for (const CountCase& c : cases) {
        auto f = Prepared<T>(QString::fromUtf8(c.text));
        EXPECT_EQ(OwnCount(*f, QString::fromUtf8(c.bet)), c.own) << c.text << " on " << c.bet;
    }
}

template <class T>
void ExpectInvalid(std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        T f;
        f.FltText = QString::fromUtf8(t);
        EXPECT_FALSE(f.Prepare()) << t;
        EXPECT_TRUE(f.PrepareErrorText().startsWith("第")) << t << ": " << f.PrepareErrorText().toStdString();
    }
}

// The own count of random bets against a plain loop written from the definition.
template <class T>
void ExpectLikeReference(const QString& text, const std::function<int(const TBinChipD&)>& reference) {
    auto f = Prepared<T>(text);
    for (uint64_t m : RandomBets(3000)) {
        int32_t own = 0, super = 0;
        f->CheckBet(dv::TBet(m), own, super);
        ASSERT_EQ(own, reference(Codes(m))) << text.toStdString() << " on " << TAChipFunc::MaskToStr(m).toStdString();
    }
}


// Three drawn issues (2024001-2024003) and the undrawn 2024004, the current issue.
class CatalogueHistory : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        AddDraws({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04", "01 10 20 30 35 + 01 03"});
        AddIssue("2024004", QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
        FOldIssue = CurIssue;
        CurIssue = "2024004";
    }
    void TearDown() override {
        CurIssue = FOldIssue;
        DbFixture::TearDown();
    }
    QString FOldIssue;
};

} // namespace dvtest
