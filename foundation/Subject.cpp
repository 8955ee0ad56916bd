#include "foundation/Subject.h"

#include "foundation/Log.h"
#include "foundation/Observer.h"

#include <algorithm>

namespace korvum {

Subject::Subject(const Subject& source) : Object(source) {}

Subject::~Subject() {
    releaseObservers();
}

void Subject::dump() const {
    Log() << "Subject observers: " << observers.size() << " pending removals: " << pendingRemovals.size();
}

void Subject::addObserver(Observer* o) {
    observers.push_back(o);
}

void Subject::removeObserver(Observer* o) {
    pendingRemovals.push_back(o);
}

void Subject::cleanObservers() {
    for (Observer* removed : pendingRemovals) {
        std::erase(observers, removed);
    }
    pendingRemovals.clear();
}

void Subject::notify(Object* source, int event) {
    cleanObservers();
    deliver(source, event);
}

void Subject::releaseObservers() {
    cleanObservers();
    deliver(this, 6);
    pendingRemovals.clear();
}

void Subject::deliver(Object* source, int event) {
    // Walked by index: an observer may attach another one, or start a nested notification
    // that applies removals, without invalidating the walk.
    for (std::size_t i = 0; i < observers.size(); ++i) {
        observers[i]->onNotify(source, event);
    }
}

} // namespace korvum
