#include "unt_ProgressSink.h"

namespace dv {
std::atomic<bool> ProgressCancel{false};

IProgressSink& NullProgress() {
    static thread_local TNullProgress p;
    return p;
}
} // namespace dv
