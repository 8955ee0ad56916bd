#include "foundation/Observer.h"

#include "foundation/Log.h"
#include "foundation/Subject.h"

#include <algorithm>

namespace korvum {

namespace {

constexpr int eventAttached = 0;
constexpr int eventReleased = 6;

} // namespace

Observer::Observer(const Observer& source) : Object(source) {}

Observer::~Observer() {
    releaseSubjects();
}

void Observer::dump() const {
    Log() << "Observer subjects: " << subjects.size();
}

void Observer::onNotify(Object* source, int event) {
    if (event == eventAttached) {
        subjects.push_back(source);
    } else if (event == eventReleased) {
        std::erase(subjects, source);
    }
}

void Observer::releaseSubjects() {
    for (Object* source : subjects) {
        // A source that is not a Subject has no observer list to leave.
        if (auto* subject = dynamic_cast<Subject*>(source)) {
            subject->removeObserver(this);
        }
    }
}

} // namespace korvum
