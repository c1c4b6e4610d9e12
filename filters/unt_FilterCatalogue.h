#pragma once
// The catalogue's filter types and their registration with the filter factory. The program
// (the filter side of the main window), the tests and the benchmarks call
// RegisterCatalogueFilters before they build filter sets.
#include "unt_FilterFactory.h"

#include <QString>
#include <vector>

namespace dv {

struct TCatalogueType {
    QString TypeName;
    TFilterFactory::Creator Create;
};

// Every type of the catalogue built so far, in the factory's order of built-in names.
const std::vector<TCatalogueType>& CatalogueTypes();

// Registers every catalogue type with the factory once per process; later calls do nothing,
// so a test may put a type of its own under a name afterwards.
void RegisterCatalogueFilters();

} // namespace dv
