#pragma once
// Filter projects on disk for the batch and validation tests: a registered type whose verdict
// is a remainder of the front sum.
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_FilterFactory.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace dvtest {

// A registered test type: "d|r" rejects bets whose front sum leaves the remainder r mod d;
// "bad" fails preparation.
inline const QString kModType = QStringLiteral("测试余数过滤");

class ModFilter : public dv::TSupFilter {
public:
    ModFilter() { FltName = kModType; }
    int D = 1, R = -1;
    void CheckChip(const dv::TBetText&, int32_t& own, int32_t& super) override {
        int s = 0;
        for (int i = 0; i < 5; ++i) s += FltChipD[i];
        own = (s % D == R) ? 1 : 0;
        super = 0;
    }
    bool PrepareConditions() override {
        const QStringList p = Lines.value(0).split(u'|');
        if (p.size() != 2) return false;
        D = p[0].toInt();
        R = p[1].toInt();
        return D > 0;
    }
    DV_FILTER_CLONE(ModFilter)

private:
    ModFilter(const ModFilter&) = default;
};

struct RegisterMod {
    RegisterMod() { dv::TFilterFactory::RegisterType(kModType, [] { return std::make_unique<ModFilter>(); }); }
};
inline const RegisterMod registerMod;

inline QString Dir() {
    const QString d = dv::TAppPath::ProgramFolder() + QStringLiteral("/user/batch");
    QDir().mkpath(d);
    return d;
}

// A one-filter project file.
inline QString WriteProject(const QString& name, const QString& cond, bool kqp = false) {
    dv::TFilterFactory f;
    dv::TFilter* m = f.CreateFilter(kModType);
    m->FltText = cond;
    const QString path = Dir() + u'/' + name + (kqp ? QStringLiteral(".kqp") : QStringLiteral(".flt"));
    QFile::remove(path);
    EXPECT_TRUE(f.SaveToFile(path));
    return path;
}

inline int FrontSum(const TBinChipF& r) {
    TBinChipD d;
    TAChipFunc::BinChipToCodes(r, d);
    int s = 0;
    for (int i = 0; i < 5; ++i) s += d[i];
    return s;
}

inline std::vector<TBinChipF> RandomSingles(int n, quint32 seed) {
    QRandomGenerator rng(seed);
    std::vector<TBinChipF> v;
    for (int i = 0; i < n; ++i) {
        uint64_t m = 0;
        while (FrontBitCount(m) < 5) m |= uint64_t(1) << rng.bounded(35);
        while (BackBitCount(m) < 2) m |= uint64_t(1) << (40 + rng.bounded(12));
        v.push_back(MaskChip(m));
    }
    return v;
}

} // namespace dvtest
