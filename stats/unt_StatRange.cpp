/*
 * Moves a window of list indices for zooming and scrolling; Clamp keeps moved ends inside the
 * list, and gives 0 for an empty one.
 */
#include "unt_StatRange.h"

#include <algorithm>

namespace dv {

int TStatRange::Clamp(int index) const { return Count <= 0 ? 0 : std::clamp(index, 0, Count - 1); }

int TStatRange::DefaultMin(int count, int maxIndex, int defaultIssues) {
    if (count <= 0) return 0;
    // Both ends count: maxIndex 0 with 30 issues gives 29. The sum is 64-bit so large arguments
    // cannot overflow.
    const long long at = (long long)maxIndex + std::max(defaultIssues, 1) - 1;
    return int(std::min<long long>(at, count - 1));
}

void TStatRange::More() {
    if (Min != Count - 1) Min = Clamp(Min + 5);
    if (Max != 0) Max = Clamp(Max - 5);
}

void TStatRange::Less() {
    if (Min != 0) Min = Clamp(Min - 5);
    // From 12..10, Min becomes 7, so Max follows to 5.
    if (Max > Min) {
        Max = Clamp(Max - 5);
        if (Max > Min) Max = Min;
    }
}

bool TStatRange::Prior() {
    if (Count <= 0 || Min >= Count - 1) return false;
    Min = Clamp(Min + 1);
    Max = Clamp(Max + 1);
    return true;
}

bool TStatRange::Next() {
    if (Count <= 0 || Max <= 0) return false;
    Max = Clamp(Max - 1);
    Min = Clamp(Min - 1);
    return true;
}

} // namespace dv
