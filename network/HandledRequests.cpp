#include "network/HandledRequests.h"

namespace korvum {

bool HandledRequests::isNew(unsigned long long number, Clock::time_point now) {
    for (std::size_t i = 0; i < count; ++i) {
        if (handled[i].number == number && now - handled[i].at < memory) {
            return false;
        }
    }
    handled[next] = Handled{number, now};
    next = (next + 1) % capacity;
    if (count < capacity) {
        ++count;
    }
    return true;
}

void HandledRequests::clear() {
    count = 0;
    next = 0;
}

} // namespace korvum
