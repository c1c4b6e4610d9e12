#pragma once
// Table helpers of the tests of the types whose lines count conditions (layout, advanced
// common, position gap, last-digit type, position number, remainder ratio): lines x bets ->
// line values and own counts, texts that must fail preparation naming their line, line values
// of random bets against a reference written from the definition, and batch fitting.
#include "catalogue_support.h"

#include <functional>

namespace dvtest {

struct ValueCase {
    const char* text; // condition text, lines joined by CR LF
    const char* bet;
    int value;        // the value of the text's last condition line
    int own;          // failing lines of the whole text
};

template <class T>
void ExpectValues(std::initializer_list<ValueCase> cases) {
    for (const ValueCase& c : cases) {
        auto f = Prepared<T>(QString::fromUtf8(c.text));
        if (!f->ConditionCount()) {
            ADD_FAILURE() << c.text << ": no condition";
            continue;
        }
        const int last = f->ConditionCount() - 1;
        EXPECT_EQ(f->ConditionValue(last, Bet(QString::fromUtf8(c.bet))), c.value) << c.text << " on " << c.bet;
        EXPECT_EQ(OwnCount(*f, QString::fromUtf8(c.bet)), c.own) << c.text << " on " << c.bet;
    }
}

// Each text fails preparation, and the message names the line by its number and text.
struct InvalidCase {
    const char* text;
    const char* line; // the line the message must quote ("" when no line is at fault)
};

template <class T>
void ExpectInvalidLines(std::initializer_list<InvalidCase> cases) {
    for (const InvalidCase& c : cases) {
        T f;
        f.FltText = QString::fromUtf8(c.text);
        EXPECT_FALSE(f.Prepare()) << c.text;
        const QString why = f.PrepareErrorText();
        if (*c.line) {
            EXPECT_TRUE(why.startsWith(u'第') && why.contains(QString::fromUtf8(c.line)))
                << c.text << ": " << why.toStdString();
        } else {
            EXPECT_FALSE(why.isEmpty()) << c.text;
        }
    }
}

// The value of every condition line for random bets (single bets, front-only bets and bets of
// one back number) against a plain loop over the 7-number form.
template <class T>
void ExpectValuesLikeReference(const QString& text, const std::function<int(int line, const TBinChipD&)>& reference,
                               int bets = 3000) {
    auto f = Prepared<T>(text);
    std::vector<uint64_t> masks = RandomBets(bets);
    for (size_t i = 0; i < masks.size(); i += 7) masks.push_back(masks[i] & kFrontMaskBits);
    for (size_t i = 3; i < masks.size(); i += 11) {
        const uint64_t back = masks[i] & kBackMaskBits;
        masks.push_back((masks[i] & kFrontMaskBits) | (back & (~back + 1)));
    }
    for (uint64_t m : masks) {
        const dv::TBet bet(m);
        for (int line = 0; line < f->ConditionCount(); ++line)
            ASSERT_EQ(f->ConditionValue(line, bet), reference(line, Codes(m)))
                << text.toStdString() << " line " << line << " on " << TAChipFunc::MaskToStr(m).toStdString();
    }
}

// The block path over single bets in split order (the back pairs of each front together, plus
// front-only bets and bets of one back number) and the bet-by-bet path give every bet the
// count of its line values (the statistics count); some bets fail and some pass, or the
// comparison says little.
template <class T>
void ExpectBlockLikeBetByBet(const QString& text) {
    auto f = Prepared<T>(text);
    std::vector<uint64_t> masks;
    for (const TBinChipF& r : SplitOrderBets(40)) masks.push_back(ChipMask(r));
    for (uint64_t m : RandomBets(50, 3)) {
        masks.push_back(m & kFrontMaskBits);
        masks.push_back((m & kFrontMaskBits) | (uint64_t(1) << 40));
    }
    std::vector<int32_t> own(masks.size(), -1), super(masks.size(), -1);
    f->CheckBlock(masks.data(), masks.size(), own.data(), super.data());
    int failing = 0;
    for (size_t i = 0; i < masks.size(); ++i) {
        int32_t o = -1, s = -1;
        f->CheckBet(dv::TBet(masks[i]), o, s);
        ASSERT_EQ(own[i], o) << text.toStdString() << " on " << TAChipFunc::MaskToStr(masks[i]).toStdString();
        int32_t so = -1, ss = -1;
        f->CountBetErrors(dv::TBet(masks[i]), so, ss);
        ASSERT_EQ(so, o) << text.toStdString() << " on " << TAChipFunc::MaskToStr(masks[i]).toStdString();
        ASSERT_EQ(super[i], 0);
        failing += o > 0;
    }
    EXPECT_GT(failing, 0) << text.toStdString();
    EXPECT_LT(failing, int(masks.size())) << text.toStdString();
}

// Reference bets of batch fitting from bet texts.
inline dv::TBatFltSet FitSet(std::initializer_list<const char*> bets, int64_t share = 10000) {
    dv::TBatFltSet set;
    for (const char* t : bets) {
        set.ChipList << QString::fromUtf8(t);
        set.Chips.push_back(Bet(QString::fromUtf8(t)).Record());
    }
    set.OverlayRate = share;
    return set;
}

} // namespace dvtest
