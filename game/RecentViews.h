#pragma once

#include <chrono>
#include <deque>

#include "foundation/Matrix4D.h"

namespace korvum {

// The views a client had around the move requests it sent in the last moments. A state
// message carries the view the server gives the client's ship, which is the camera of a move
// request sent a round trip earlier unless something on the server pushed the ship: a view
// found here only echoes the client's own past and is not to be taken back.
class RecentViews {
public:
    using Clock = std::chrono::steady_clock;

    // How long a view stays recent: longer than any round trip the game is played over.
    static constexpr Clock::duration memoryDefault = std::chrono::seconds(1);
    // Views kept at most (a held key sends about thirty requests a second).
    static constexpr std::size_t capacity = 256;

    explicit RecentViews(Clock::duration memory = memoryDefault) : memory(memory) {}

    void remember(const Matrix4D& view, Clock::time_point now);
    // Whether the view equals one remembered no longer than the memory ago, up to the rounding
    // of the two inversions between the client's view and the server's copy of it.
    bool contains(const Matrix4D& view, Clock::time_point now);

private:
    struct Entry {
        Matrix4D view;
        Clock::time_point when;
    };

    void forgetBefore(Clock::time_point oldest);

    Clock::duration memory;
    std::deque<Entry> entries;
};

} // namespace korvum
