#include "foundation/Observer.h"
#include "foundation/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using korvum::Observer;
using korvum::Subject;

namespace {

// Records every notification; can detach itself or attach another observer when notified.
// The tests declare observers before the subjects they are attached to without event 0, so
// that they outlive those subjects (which notify them when destroyed).
class RecordingObserver : public Observer {
    KORVUM_CLASS_NAME(RecordingObserver)

    void onNotify(Object* source, int event) override {
        Observer::onNotify(source, event);
        received.emplace_back(source, event);
        if (detachFrom != nullptr) {
            detachFrom->removeObserver(this);
        }
        if (attachOnNotify != nullptr) {
            attachOnNotify.subject->addObserver(attachOnNotify.observer);
            attachOnNotify = {};
        }
    }

    struct Attachment {
        Subject* subject = nullptr;
        Observer* observer = nullptr;
        bool operator!=(std::nullptr_t) const { return subject != nullptr; }
    };

    std::vector<std::pair<Object*, int>> received;
    Subject* detachFrom = nullptr;
    Attachment attachOnNotify;
};

TEST(Subject, NotifiesObserversInOrderWithTheEventUnchanged) {
    RecordingObserver first;
    RecordingObserver second;
    Object source;
    Subject subject;
    subject.addObserver(&first);
    subject.addObserver(&second);
    EXPECT_TRUE(first.received.empty());
    subject.notify(&source, 2);
    subject.notify(&source, 4);
    const std::vector<std::pair<Object*, int>> expected = {{&source, 2}, {&source, 4}};
    EXPECT_EQ(first.received, expected);
    EXPECT_EQ(second.received, expected);
    EXPECT_TRUE(first.subjects.empty());
}

TEST(Subject, ObserverAddedTwiceIsNotifiedTwiceAndOneRemovalDropsBoth) {
    RecordingObserver observer;
    Subject subject;
    subject.addObserver(&observer);
    subject.addObserver(&observer);
    subject.notify(&subject, 3);
    EXPECT_EQ(observer.received.size(), 2u);

    subject.removeObserver(&observer);
    // Deferred: still listed until the next notification or clean.
    EXPECT_EQ(subject.observers.size(), 2u);
    subject.notify(&subject, 3);
    EXPECT_EQ(observer.received.size(), 2u);
    EXPECT_TRUE(subject.observers.empty());
    EXPECT_TRUE(subject.pendingRemovals.empty());
}

TEST(Subject, CleanObserversAppliesTheRequestedRemovals) {
    RecordingObserver kept;
    RecordingObserver removed;
    Subject subject;
    subject.addObserver(&removed);
    subject.addObserver(&kept);
    subject.addObserver(&removed);
    subject.removeObserver(&removed);
    subject.cleanObservers();
    EXPECT_EQ(subject.observers, std::vector<Observer*>{&kept});
    EXPECT_TRUE(subject.pendingRemovals.empty());
}

TEST(Subject, RemovalBeforeReleaseMeansTheObserverHearsNothing) {
    RecordingObserver removed;
    RecordingObserver kept;
    Subject subject;
    subject.addObserver(&removed);
    subject.addObserver(&kept);
    subject.removeObserver(&removed);
    subject.releaseObservers();
    EXPECT_TRUE(removed.received.empty());
    ASSERT_EQ(kept.received.size(), 1u);
    EXPECT_EQ(kept.received[0], std::make_pair(static_cast<Object*>(&subject), 6));
    // Release leaves the observers attached.
    EXPECT_EQ(subject.observers, std::vector<Observer*>{&kept});
}

TEST(Subject, RemovalsRequestedDuringReleaseAreDropped) {
    RecordingObserver observer;
    Subject subject;
    observer.detachFrom = &subject;
    subject.addObserver(&observer);
    subject.releaseObservers();
    EXPECT_TRUE(subject.pendingRemovals.empty());
    EXPECT_EQ(subject.observers.size(), 1u);
}

TEST(Subject, ObserverDetachingItselfDuringNotifyDoesNotDisturbTheOthers) {
    RecordingObserver before;
    RecordingObserver leaving;
    RecordingObserver after;
    Subject subject;
    leaving.detachFrom = &subject;
    subject.addObserver(&before);
    subject.addObserver(&leaving);
    subject.addObserver(&after);
    subject.notify(&subject, 2);
    EXPECT_EQ(before.received.size(), 1u);
    EXPECT_EQ(leaving.received.size(), 1u);
    EXPECT_EQ(after.received.size(), 1u);

    subject.notify(&subject, 4);
    EXPECT_EQ(before.received.size(), 2u);
    EXPECT_EQ(leaving.received.size(), 1u);
    EXPECT_EQ(after.received.size(), 2u);
}

TEST(Subject, ObserverAttachedDuringNotifyIsReachedSafely) {
    RecordingObserver attaching;
    RecordingObserver late;
    Subject subject;
    attaching.attachOnNotify = {&subject, &late};
    subject.addObserver(&attaching);
    subject.notify(&subject, 2);
    EXPECT_EQ(late.received.size(), 1u);
    EXPECT_EQ(subject.observers.size(), 2u);
}

TEST(Observer, RemembersSubjectsFromAttachAndForgetsThemOnRelease) {
    RecordingObserver observer;
    Subject subject;
    Subject other;
    observer.onNotify(&subject, 0);
    observer.onNotify(&other, 0);
    observer.onNotify(&subject, 0);
    observer.onNotify(&subject, 2);
    EXPECT_EQ(observer.subjects.size(), 3u);
    observer.onNotify(&subject, 6);
    EXPECT_EQ(observer.subjects, std::vector<Object*>{&other});
    observer.onNotify(&other, 6);
    EXPECT_TRUE(observer.subjects.empty());
}

TEST(Observer, DestroyedObserverIsDroppedBeforeTheNextNotification) {
    RecordingObserver staying;
    auto leaving = std::make_unique<RecordingObserver>();
    Subject subject;
    subject.addObserver(leaving.get());
    subject.addObserver(&staying);
    subject.notify(&subject, 0);
    ASSERT_EQ(leaving->subjects, std::vector<Object*>{&subject});

    leaving.reset();
    subject.notify(&subject, 2);
    EXPECT_EQ(staying.received.size(), 2u);
    EXPECT_EQ(subject.observers, std::vector<Observer*>{&staying});
}

TEST(Observer, DestroyedSubjectIsForgottenByItsObservers) {
    RecordingObserver observer;
    {
        Subject subject;
        subject.addObserver(&observer);
        subject.notify(&subject, 0);
        ASSERT_EQ(observer.subjects.size(), 1u);
    }
    ASSERT_EQ(observer.received.size(), 2u);
    EXPECT_EQ(observer.received[1].second, 6);
    EXPECT_TRUE(observer.subjects.empty());
    // Nothing left to detach from: releasing touches no destroyed subject.
    observer.releaseSubjects();
}

TEST(Observer, ReleaseSubjectsRequestsRemovalAndKeepsTheList) {
    // Destroyed first: the subject no longer lists it and would not tell it about its end.
    Object notASubject;
    Subject subject;
    RecordingObserver observer;
    subject.addObserver(&observer);
    subject.notify(&subject, 0);
    observer.onNotify(&notASubject, 0);
    observer.releaseSubjects();
    EXPECT_EQ(observer.subjects.size(), 2u);
    EXPECT_EQ(subject.pendingRemovals, std::vector<Observer*>{&observer});
    subject.notify(&subject, 2);
    // Only the two attach events: the removal was applied before event 2.
    EXPECT_EQ(observer.received.size(), 2u);
}

TEST(Subject, CopiesStartWithoutObservers) {
    RecordingObserver observer;
    Subject subject;
    subject.addObserver(&observer);
    Subject copy(subject);
    EXPECT_TRUE(copy.observers.empty());
    EXPECT_NE(copy.id, subject.id);
    EXPECT_STREQ(static_cast<Object&>(copy).getInstanceClassName(), "Subject");
    EXPECT_STREQ(static_cast<Object&>(observer).getInstanceClassName(), "RecordingObserver");
}

} // namespace
