#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class Object;

// The live instances by identifier, listed in increasing identifier order. Identifiers are
// handed out in increasing order from 0, so those are kept in a table addressed directly by
// identifier, cut into chunks: inserting and erasing cost O(1), and a chunk goes as soon as it
// is empty, so a long session keeps only the chunks of identifiers still alive. The rare other
// identifiers (negative ones, which only a hand-set identifier gives) are kept in a map.
// Not locked: Object holds its lock around every call.
class InstanceRegistry {
public:
    // Adds (id -> instance) unless id has an entry already; false when it had one.
    bool insert(int32_t id, Object* instance);
    // Removes the entry of id, if there is one.
    void erase(int32_t id);
    // The instance registered under id, or null.
    Object* find(int32_t id) const;
    std::size_t size() const { return count; }

    // Calls f(id, instance) for every entry in increasing identifier order.
    template <class F> void forEach(F&& f) const {
        for (const auto& [id, instance] : others) {
            f(id, instance);
        }
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            if (!chunks[c]) {
                continue;
            }
            const std::size_t first = (firstChunk + c) * chunkSize;
            for (std::size_t slot = 0; slot < chunkSize; ++slot) {
                if (Object* instance = chunks[c]->slots[slot]) {
                    f(static_cast<int32_t>(first + slot), instance);
                }
            }
        }
    }

    // Chunks held now (for tests).
    std::size_t chunkCount() const;

private:
    static constexpr std::size_t chunkSize = 1024;
    struct Chunk {
        std::array<Object*, chunkSize> slots{};
        std::size_t live = 0;
    };

    // The chunk of a non-negative identifier, made when asked to.
    Chunk* chunkOf(std::size_t chunkIndex, bool make);
    void dropEmptyEnds();

    // chunks[i] covers identifiers from (firstChunk + i) * chunkSize; empty chunks inside are null.
    std::deque<std::unique_ptr<Chunk>> chunks;
    std::size_t firstChunk = 0;
    // The chunk of the last insertion: identifiers are handed out in order, so most insertions
    // land there again.
    Chunk* lastChunk = nullptr;
    std::size_t lastChunkIndex = 0;
    std::map<int32_t, Object*> others;
    std::size_t count = 0;
};
