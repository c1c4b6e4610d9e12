#pragma once
// Filter types for the main window's tests. A test type whose condition text is one front
// number, and a bet holding that number fails ("x" does not parse); the catalogue's own types
// under their names again; the filter side's slot of a type.
#include "TfraFltSide.h"
#include "unt_ChipStream.h"
#include "unt_Filter_Base.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"

namespace dvtest {

class HoldsNumberFilter : public dv::TFilter {
public:
    void CheckChip(const dv::TBetText&, int32_t& own, int32_t& super) override {
        own = (ChipMask(FltChipF) >> (FNumber - 1)) & 1 ? 1 : 0;
        super = 0;
    }
    bool EditSettings() override {
        ++Edits;
        FltText = EditAnswer;
        return !EditAnswer.isEmpty();
    }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override {
        bool ok = false;
        FNumber = FltText.trimmed().toInt(&ok);
        return ok && FNumber >= 1 && FNumber <= 35;
    }
    DV_FILTER_CLONE(HoldsNumberFilter)

    static inline int Edits = 0;
    static inline QString EditAnswer;

private:
    int FNumber = 1;
};

// Registers the test type under the given slot type names.
inline void RegisterHoldsNumber(std::initializer_list<const char*> typeNames) {
    // The catalogue registers itself with the first window; this type must come after it.
    dv::RegisterCatalogueFilters();
    for (const char* n : typeNames) {
        const QString name = QString::fromUtf8(n);
        dv::TFilterFactory::RegisterType(name, [name] {
            auto f = std::make_unique<HoldsNumberFilter>();
            f->FltName = name;
            return f;
        });
    }
}

// The catalogue's own types under their names (another test of this program may have put a
// stand-in type under one).
inline void registerCatalogueTypes() {
    dv::RegisterCatalogueFilters();
    for (const dv::TCatalogueType& t : dv::CatalogueTypes()) dv::TFilterFactory::RegisterType(t.TypeName, t.Create);
}

// The filter side's slot (from 1) that holds the type; 0 when none does.
inline int slotOf(const QString& type) {
    for (int i = 1; i <= dv::TfraFltSide::kSlotCount; ++i)
        if (QString::fromUtf8(dv::TfraFltSide::SlotTable()[i - 1].TypeName) == type) return i;
    return 0;
}

} // namespace dvtest
