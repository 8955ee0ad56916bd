#pragma once

#include "foundation/Object.h"

#include <deque>
#include <mutex>
#include <utility>

namespace korvum {

// A first-in first-out queue shared by two threads; push and pop exclude each other.
// It owns its elements only as far as T does: with raw pointers, whoever pops one owns
// what it points to.
template <typename T> class QueueSafe : public Object {
    KORVUM_CLASS_NAME(QueueSafe)

    QueueSafe() = default;
    QueueSafe(const QueueSafe&) = delete;
    QueueSafe& operator=(const QueueSafe&) = delete;

    void push(T element) {
        std::lock_guard<std::mutex> lock(mutex);
        elements.push_back(std::move(element));
    }

    // The oldest element, or T() when the queue is empty.
    T pop() {
        std::lock_guard<std::mutex> lock(mutex);
        if (elements.empty()) {
            return T();
        }
        T front = std::move(elements.front());
        elements.pop_front();
        return front;
    }

    // Only a hint when another thread pushes or pops meanwhile. It takes the lock all the
    // same: reading the container while the other thread changes it would be a data race.
    bool isEmpty() const {
        std::lock_guard<std::mutex> lock(mutex);
        return elements.empty();
    }

private:
    mutable std::mutex mutex;
    std::deque<T> elements;
};

} // namespace korvum
