#include "geometry/PointLookup.h"

#include <algorithm>
#include <bit>

namespace korvum {

namespace {
// Neighbourhoods are cells of 2^-10 in log2 of a component's magnitude. Two components within the
// relative tolerance of Vector4D equality (1e-4) differ by at most 1.443e-4 in log2, that is 0.148
// of a cell, so they lie in the same cell or in adjacent ones; a margin of 0.154 of a cell decides
// when the adjacent cell is probed as well.
constexpr double cellsPerUnit = 1024.0;
constexpr double sideMargin = 0.154;
constexpr uint32_t cellBias = 1u << 20;

// The cell of a finite component, and whether the cells below or above may hold equal components.
uint32_t cellOf(float v, bool& probeBelow, bool& probeAbove) {
    probeBelow = false;
    probeAbove = false;
    if (v == 0.0f) {
        return 0; // zero equals only zero
    }
    if (v == 1.0f) {
        return (cellBias << 1) + 1u; // the w of points: log2 gives 0, the middle of cell 0
    }
    // Half a cell of offset puts 1 (the w of points) in the middle of its cell.
    const double position = std::log2(std::fabs(static_cast<double>(v))) * cellsPerUnit + 0.5;
    const double cell = std::floor(position);
    const double inside = position - cell;
    probeBelow = inside < sideMargin;
    probeAbove = inside > 1.0 - sideMargin;
    const auto index = static_cast<uint32_t>(static_cast<int64_t>(cell) + cellBias);
    return (index << 1 | (v < 0.0f ? 1u : 0u)) + 1u;
}

bool isFinite(const Vector4D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w);
}
} // namespace

PointLookup::Neighbourhood PointLookup::neighbourhoodOf(const Vector4D& p) {
    Neighbourhood around;
    around.finite = isFinite(p);
    if (!around.finite) {
        return around;
    }
    const float components[4] = {p.x, p.y, p.z, p.w};
    for (int c = 0; c < 4; ++c) {
        bool below = false;
        bool above = false;
        const uint32_t cell = cellOf(components[c], below, above);
        around.candidates[c][0] = cell;
        around.counts[c] = 1;
        // A step of 2 in the code keeps the sign bit.
        if (below) {
            around.candidates[c][around.counts[c]++] = cell - 2;
        } else if (above) {
            around.candidates[c][around.counts[c]++] = cell + 2;
        }
    }
    return around;
}

bool PointLookup::mayMatch(const Neighbourhood& around) {
    if (unusualKey || !around.finite) {
        return true;
    }
    if (gridBits.empty()) {
        return false; // no key yet
    }
    const auto& candidates = around.candidates;
    const auto& counts = around.counts;
    for (int a = 0; a < counts[0]; ++a) {
        for (int b = 0; b < counts[1]; ++b) {
            for (int c = 0; c < counts[2]; ++c) {
                for (int d = 0; d < counts[3]; ++d) {
                    const Cell cell{{candidates[0][a], candidates[1][b], candidates[2][c], candidates[3][d]}};
                    if (!hasGridBit(cell)) {
                        continue;
                    }
                    flushGrid();
                    if (grid.contains(cell)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

void PointLookup::addToGrid(const Neighbourhood& around) {
    if (!around.finite) {
        unusualKey = true;
        return;
    }
    const Cell cell{
        {around.candidates[0][0], around.candidates[1][0], around.candidates[2][0], around.candidates[3][0]}};
    queuedCells.push_back(cell);
    const std::size_t cells = grid.size() + queuedCells.size(); // at most
    if (16 * cells > 64 * gridBits.size()) {
        resizeGridBits(2 * cells);
    }
    setGridBit(cell);
    constexpr std::size_t batch = 32;
    if (queuedCells.size() == batch) {
        flushGrid();
    }
}

void PointLookup::flushGrid() {
    if (queuedCells.empty()) {
        return;
    }
    grid.reserve(grid.size() + queuedCells.size());
    for (const Cell& cell : queuedCells) {
        grid.prefetch(cell);
    }
    for (const Cell& cell : queuedCells) {
        bool inserted = false;
        ++grid.findOrInsert(cell, inserted);
    }
    queuedCells.clear();
}

void PointLookup::resizeGridBits(std::size_t cells) {
    // Sixteen bits or more per neighbourhood: a neighbourhood without keys finds its bit set by
    // chance one time in sixteen or less.
    const std::size_t bits = std::bit_ceil(std::max<std::size_t>(4096, 16 * cells));
    gridBitShift = 64u - static_cast<unsigned>(std::countr_zero(bits));
    flushGrid();
    gridBits.assign(bits / 64, 0);
    grid.forEach([this](const Cell& cell, uint32_t) { setGridBit(cell); });
}

std::size_t PointLookup::append(const Vector4D& p, const Neighbourhood& around) {
    const std::size_t index = keys.size();
    keys.push_back(Key{p, nullptr});
    addToGrid(around);
    return index;
}

void PointLookup::flushExact() {
    if (exactKeyCount == keys.size()) {
        return;
    }
    exactKeys.reserve(keys.capacity());
    for (; exactKeyCount < keys.size(); ++exactKeyCount) {
        exactKeys.assign(bitsOf(keys[exactKeyCount].point), static_cast<uint32_t>(exactKeyCount));
    }
}

void PointLookup::flush() {
    for (; treeKeys < keys.size(); ++treeKeys) {
        bool created = false;
        tree.findOrAdd(keys[treeKeys].point, created) = static_cast<uint32_t>(treeKeys);
    }
}

// A key bit-for-bit equal to p lies in p's own neighbourhood: where no key can match, the
// table of exact keys is not needed.

const uint32_t* PointLookup::findExactFirst(const Vector4D& p) {
    // Corners of a triangle soup repeat each point about six times, the position lines of a
    // model file hardly ever: asking the table first only once it has answered more lookups than
    // there are keys leaves a run of new points to the cheaper neighbourhood test.
    if (!exactTableFirst()) {
        return nullptr;
    }
    flushExact();
    const uint32_t* exact = exactKeys.find(bitsOf(p));
    if (exact != nullptr) {
        ++exactAnswers;
    }
    return exact;
}

ShapeNode* PointLookup::find(const Vector4D& p) {
    if (const uint32_t* exact = findExactFirst(p)) {
        return keys[*exact].node;
    }
    if (!mayMatch(neighbourhoodOf(p))) {
        return nullptr;
    }
    flushExact();
    if (const uint32_t* exact = exactKeys.find(bitsOf(p))) {
        ++exactAnswers;
        return keys[*exact].node;
    }
    flush();
    uint32_t index = 0;
    return tree.get(p, index) ? keys[index].node : nullptr;
}

uint32_t PointLookup::findOrAddKey(const Vector4D& p, bool& created) {
    created = false;
    if (const uint32_t* exact = findExactFirst(p)) {
        return *exact;
    }
    const Neighbourhood around = neighbourhoodOf(p);
    if (!mayMatch(around)) {
        created = true;
        return static_cast<uint32_t>(append(p, around)); // queued: no key can equal it
    }
    flushExact();
    // The entry of p's bits is made at once, to be filled in if p becomes a key (nothing else
    // changes the table until then).
    bool inserted = false;
    uint32_t& exact = exactKeys.findOrInsert(bitsOf(p), inserted);
    if (!inserted) {
        ++exactAnswers;
        return exact;
    }
    flush();
    uint32_t& slot = tree.findOrAdd(p, created);
    if (!created) {
        exactKeys.erase(bitsOf(p)); // equal to a key with other bits
        return slot;
    }
    slot = static_cast<uint32_t>(keys.size());
    const std::size_t index = append(p, around);
    exact = static_cast<uint32_t>(index);
    exactKeyCount = keys.size();
    treeKeys = keys.size();
    return exact;
}

void PointLookup::clear() {
    std::vector<Key>().swap(keys); // the memory too: a cleared lookup may wait long for its next key
    treeKeys = 0;
    exactKeyCount = 0;
    exactAnswers = 0;
    tree.clear();
    exactKeys.clear();
    grid.clear();
    std::vector<uint64_t>().swap(gridBits);
    std::vector<Cell>().swap(queuedCells);
    gridBitShift = 64;
    unusualKey = false;
}

void PointLookup::reserve(std::size_t count) {
    keys.reserve(count);
    grid.reserve(count);
    if (16 * count > 64 * gridBits.size()) {
        resizeGridBits(count);
    }
}

} // namespace korvum
