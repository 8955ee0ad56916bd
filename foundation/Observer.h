#pragma once

#include "foundation/Object.h"

#include <vector>

namespace korvum {

// Receives event codes from subjects and remembers the subjects it is attached to:
// event 0 (the source attached this observer) adds the source, event 6 (the source goes
// away) forgets it. A remembered subject must stay alive until it sends event 6 or this
// observer is destroyed.
class Observer : public Object {
    KORVUM_CLASS_NAME(Observer)

    Observer() = default;
    // A copy is attached to nothing.
    Observer(const Observer&);
    Observer& operator=(const Observer&) { return *this; }
    // Asks every remembered subject to drop this observer.
    ~Observer() override;

    void dump() const override;

    // Overrides call this first.
    virtual void onNotify(Object* source, int event);
    // Asks every remembered subject to remove this observer (deferred); the list is kept.
    void releaseSubjects();

    // Not owned.
    std::vector<Object*> subjects;
};

} // namespace korvum
