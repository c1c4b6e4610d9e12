/*
 * Pairs the name of a catalogue filter type with a function that makes a new instance of it, and
 * hands these pairs to the filter factory. The name is read from a live instance, so a type is
 * listed under the name it gives itself. The table is built on first request, sorted by the
 * factory's built-in names and then kept for the rest of the process. Registration walks that same
 * table once, so listing and registering cannot disagree.
 */
#include "unt_FilterCatalogue.h"

#include "TBitDisFilter.h"
#include "TCodeCountFilter.h"
#include "TCodeEigenFilter.h"
#include "TCodeGradeFilter.h"
#include "TCodeGwFilter.h"
#include "TCodeInheritFilter.h"
#include "TCodeMissSumFilter.h"
#include "TCodeSumFilter.h"
#include "TCommValFilter.h"
#include "TCoolFilter.h"
#include "TDDSFilter.h"
#include "TDisperseFilter.h"
#include "TFreeFilter.h"
#include "TGwCountFilter.h"
#include "TGwMatchFilter.h"
#include "TGwTypeFilter.h"
#include "THMDPFilter.h"
#include "THisItemFilter.h"
#include "THotCodeFilter.h"
#include "TIntersectDeleteFilter.h"
#include "TKjRecFilter.h"
#include "TMissSectionFilter.h"
#include "TModCountFilter.h"
#include "TModScaleFilter.h"
#include "TPosCodeFilter.h"
#include "TPosModFilter.h"
#include "TRangeFilter.h"
#include "TScrewFilter.h"
#include "TSectionFilter.h"
#include "TSeqCodeCountFilter.h"
#include "TShotAvgFilter.h"
#include "TShotNumFilter.h"
#include "TSumOddFilter.h"
#include "TSupCommFilter.h"
#include "TSupMCompFlt.h"
#include "TSupMTFilter.h"
#include "TTurntableFilter.h"
#include "TXsxkFilter.h"

#include <mutex>

namespace dv {

namespace {
// Builds one throwaway T just to read FltName, so T needs a default constructor that already sets
// its name. The creator captures nothing and makes a separate object on each call, which the
// caller owns.
template <class T>
TCatalogueType Type() {
    auto probe = std::make_unique<T>();
    return {probe->FltName, [] { return std::unique_ptr<TFilter>(std::make_unique<T>()); }};
}
} // namespace

const std::vector<TCatalogueType>& CatalogueTypes() {
    // The first call constructs one probe of every type below; later calls return the same vector,
    // so references to it stay valid. Initialisation of a local static is thread-safe.
    static const std::vector<TCatalogueType> types = [] {
        std::vector<TCatalogueType> t;
        t.push_back(Type<TSumOddFilter>());
        t.push_back(Type<TModCountFilter>());
        t.push_back(Type<TSectionFilter>());
        t.push_back(Type<TCommValFilter>());
        t.push_back(Type<TSeqCodeCountFilter>());
        t.push_back(Type<TCodeGradeFilter>());
        t.push_back(Type<TXsxkFilter>());
        t.push_back(Type<THMDPFilter>());
        t.push_back(Type<TTurntableFilter>());
        t.push_back(Type<TGwMatchFilter>());
        t.push_back(Type<TGwCountFilter>());
        t.push_back(Type<TPosModFilter>());
        t.push_back(Type<TCodeSumFilter>());
        t.push_back(Type<TDDSFilter>());
        t.push_back(Type<TCodeMissSumFilter>());
        t.push_back(Type<TDisperseFilter>());
        t.push_back(Type<TCodeGwFilter>());
        t.push_back(Type<TCodeCountFilter>());
        t.push_back(Type<TFreeFilter>());
        t.push_back(Type<TCodeEigenFilter>());
        t.push_back(Type<TRangeFilter>());
        t.push_back(Type<TScrewFilter>());
        t.push_back(Type<TSupCommFilter>());
        t.push_back(Type<TBitDisFilter>());
        t.push_back(Type<TGwTypeFilter>());
        t.push_back(Type<TPosCodeFilter>());
        t.push_back(Type<TModScaleFilter>());
        t.push_back(Type<TCoolFilter>());
        t.push_back(Type<TIntersectDeleteFilter>());
        t.push_back(Type<TIntersectKeepFilter>());
        t.push_back(Type<TKjRecFilter>());
        t.push_back(Type<TShotNumFilter>());
        t.push_back(Type<TShotAvgFilter>());
        t.push_back(Type<TCodeInheritFilter>());
        t.push_back(Type<TSupMTFilter>());
        t.push_back(Type<TSupMCompFlt>());
        t.push_back(Type<THisItemFilter>());
        t.push_back(Type<TMissSectionFilter>());
        t.push_back(Type<THotCodeFilter>());
        // Keep the factory's order of built-in names.
        const QStringList& order = TFilterFactory::BuiltInNames();
        // A name missing from the built-in list gets index -1 and sorts ahead of the known ones;
        // the stable sort keeps such types in the order they were pushed.
        std::stable_sort(t.begin(), t.end(), [&](const TCatalogueType& a, const TCatalogueType& b) {
            return order.indexOf(a.TypeName) < order.indexOf(b.TypeName);
        });
        return t;
    }();
    return types;
}

void RegisterCatalogueFilters() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished. If registration throws, the flag
    // stays unset and the next call tries again from the first type.
    std::call_once(once, [] {
        for (const TCatalogueType& t : CatalogueTypes()) TFilterFactory::RegisterType(t.TypeName, t.Create);
    });
}

} // namespace dv
