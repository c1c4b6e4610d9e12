/*
 * Keeps the shared cancel flag and an atomic count of live TJobScope objects, so nested scopes
 * stay Running() until the last ends.
 */
#include "unt_ProgressSink.h"

namespace dv {
std::atomic<bool> ProgressCancel{false};

namespace {
std::atomic<int> g_jobs{0};
}

TJobScope::TJobScope() { ++g_jobs; }
TJobScope::~TJobScope() { --g_jobs; }
bool TJobScope::Running() { return g_jobs.load() > 0; }

IProgressSink& NullProgress() {
    static thread_local TNullProgress p;
    return p;
}
} // namespace dv
