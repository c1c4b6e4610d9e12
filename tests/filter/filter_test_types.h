#pragma once
// Small filter types for the engine's tests: counts come from a function of the current bet.
#include "unt_Filter_Base.h"

#include <functional>

namespace dvtest {

using CountFn = std::function<void(int32_t& own, int32_t& super)>;

// Counts given by a function of FltChipF/FltChipD; worker copies share the (pure) function.
class FnFilter : public dv::TFilter {
public:
    explicit FnFilter(CountFn fn, bool clonable = true) : FFn(std::move(fn)), FClonable(clonable) {
        FltName = QStringLiteral("测试过滤");
    }
    void CheckChip(const dv::TBetText&, int32_t& own, int32_t& super) override { FFn(own, super); }
    bool EditSettings() override { return true; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return FPrepares; }
    std::unique_ptr<dv::TFilter> CloneForWorker() const override {
        if (!FClonable) return nullptr;
        return std::unique_ptr<dv::TFilter>(new FnFilter(*this));
    }
    bool FPrepares = true;

private:
    FnFilter(const FnFilter&) = default;
    CountFn FFn;
    bool FClonable;
};

// Always the same counts.
inline std::unique_ptr<FnFilter> ConstFilter(int32_t own, int32_t super = 0) {
    return std::make_unique<FnFilter>([own, super](int32_t& o, int32_t& s) { o = own; s = super; });
}

} // namespace dvtest
