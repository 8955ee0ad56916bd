#pragma once

#include "foundation/Object.h"

#include <vector>

namespace korvum {

class Observer;

// Sends event codes to its observers. Removal is deferred: it takes effect at the start of
// the next notification, so an observer may detach itself while being notified.
// Pairing is the caller's discipline: an attached observer must stay alive until it is
// removed, or it must know the subject (event 0) so that its destructor asks for removal.
class Subject : public Object {
    KORVUM_CLASS_NAME(Subject)

    Subject() = default;
    // Observers attach to one subject, not to its value: a copy starts without observers,
    // and assignment keeps the observers of the target.
    Subject(const Subject&);
    Subject& operator=(const Subject&) { return *this; }
    // Sends event 6 to every observer still attached.
    ~Subject() override;

    void dump() const override;

    // Appends o (again if it is attached already); sends no event.
    void addObserver(Observer* o);
    // Requests the removal of every occurrence of o.
    void removeObserver(Observer* o);
    // Applies the requested removals.
    void cleanObservers();
    // Applies the requested removals, then calls onNotify(source, event) on each observer.
    void notify(Object* source, int event);
    // Applies the requested removals, sends event 6 to each observer and drops the removals
    // requested meanwhile. The observers stay attached.
    void releaseObservers();

    // Not owned, in attachment order.
    std::vector<Observer*> observers;
    std::vector<Observer*> pendingRemovals;

private:
    void deliver(Object* source, int event);
};

} // namespace korvum
