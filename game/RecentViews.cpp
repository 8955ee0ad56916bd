#include "game/RecentViews.h"

#include <algorithm>
#include <cmath>

namespace korvum {

namespace {

bool nearlyEqual(const Matrix4D& a, const Matrix4D& b) {
    for (int i = 0; i < 16; ++i) {
        const float tolerance = 1e-4f * (1.0f + std::max(std::fabs(a.m[i]), std::fabs(b.m[i])));
        if (!(std::fabs(a.m[i] - b.m[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace

void RecentViews::remember(const Matrix4D& view, Clock::time_point now) {
    forgetBefore(now - memory);
    if (entries.size() == capacity) {
        entries.pop_front();
    }
    entries.push_back({view, now});
}

bool RecentViews::contains(const Matrix4D& view, Clock::time_point now) {
    forgetBefore(now - memory);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& entry) { return nearlyEqual(entry.view, view); });
}

void RecentViews::forgetBefore(Clock::time_point oldest) {
    while (!entries.empty() && entries.front().when < oldest) {
        entries.pop_front();
    }
}

} // namespace korvum
