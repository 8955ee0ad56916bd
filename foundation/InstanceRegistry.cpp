#include "foundation/InstanceRegistry.h"

InstanceRegistry::Chunk* InstanceRegistry::chunkOf(std::size_t chunkIndex, bool make) {
    if (chunks.empty()) {
        if (!make) {
            return nullptr;
        }
        firstChunk = chunkIndex;
    }
    while (chunkIndex < firstChunk) {
        if (!make) {
            return nullptr;
        }
        chunks.emplace_front();
        --firstChunk;
    }
    const std::size_t position = chunkIndex - firstChunk;
    if (position >= chunks.size()) {
        if (!make) {
            return nullptr;
        }
        chunks.resize(position + 1);
    }
    std::unique_ptr<Chunk>& chunk = chunks[position];
    if (!chunk && make) {
        chunk = std::make_unique<Chunk>();
    }
    return chunk.get();
}

bool InstanceRegistry::insert(int32_t id, Object* instance) {
    if (id < 0) {
        const bool added = others.try_emplace(id, instance).second;
        count += added ? 1 : 0;
        return added;
    }
    const auto key = static_cast<std::size_t>(id);
    const std::size_t chunkIndex = key / chunkSize;
    if (lastChunk == nullptr || chunkIndex != lastChunkIndex) {
        lastChunk = chunkOf(chunkIndex, true);
        lastChunkIndex = chunkIndex;
    }
    Chunk* chunk = lastChunk;
    Object*& slot = chunk->slots[key % chunkSize];
    if (slot != nullptr) {
        return false;
    }
    slot = instance;
    ++chunk->live;
    ++count;
    return true;
}

void InstanceRegistry::erase(int32_t id) {
    if (id < 0) {
        count -= others.erase(id);
        return;
    }
    const auto key = static_cast<std::size_t>(id);
    Chunk* chunk = chunkOf(key / chunkSize, false);
    if (chunk == nullptr || chunk->slots[key % chunkSize] == nullptr) {
        return;
    }
    chunk->slots[key % chunkSize] = nullptr;
    --count;
    if (--chunk->live == 0) {
        if (chunk == lastChunk) {
            lastChunk = nullptr;
        }
        chunks[key / chunkSize - firstChunk].reset();
        dropEmptyEnds();
    }
}

Object* InstanceRegistry::find(int32_t id) const {
    if (id < 0) {
        const auto found = others.find(id);
        return found == others.end() ? nullptr : found->second;
    }
    const std::size_t chunkIndex = static_cast<std::size_t>(id) / chunkSize;
    if (chunkIndex < firstChunk || chunkIndex - firstChunk >= chunks.size()) {
        return nullptr;
    }
    const std::unique_ptr<Chunk>& chunk = chunks[chunkIndex - firstChunk];
    return chunk ? chunk->slots[static_cast<std::size_t>(id) % chunkSize] : nullptr;
}

void InstanceRegistry::dropEmptyEnds() {
    while (!chunks.empty() && !chunks.front()) {
        chunks.pop_front();
        ++firstChunk;
    }
    while (!chunks.empty() && !chunks.back()) {
        chunks.pop_back();
    }
}

std::size_t InstanceRegistry::chunkCount() const {
    std::size_t held = 0;
    for (const auto& chunk : chunks) {
        held += chunk ? 1 : 0;
    }
    return held;
}
