#pragma once

#include <array>
#include <cstddef>

class Matrix4D;

namespace korvum {

class Buffer;
class Explosion;
class PhysicalObject;

// The state message's part for each kind of entity, every writer next to its reader. The
// message is a stack (Buffer::add pushes, Buffer::get takes the last value), so a reader takes
// the values in the reverse order of its writer. A reader changes an entity only once
// everything it needs has been read, and returns false at the first value missing from a
// damaged message.
class EntityState {
public:
    // An asteroid or a bullet: its placement when it is alive, then whether it is.
    static void write(Buffer& b, const PhysicalObject& object);
    static bool read(Buffer& b, PhysicalObject& object);

    // An explosion: its placement and age when it is alive, then whether it is.
    static void write(Buffer& b, const Explosion& explosion);
    static bool read(Buffer& b, Explosion& explosion);

    // A camera: one matrix. A message too short for it is reported.
    static void writeCamera(Buffer& b, const Matrix4D& camera);
    static bool readCamera(Buffer& b, Matrix4D& camera);

    // Every entity of a pool, written first to last and read last to first.
    template <typename T, std::size_t N> static void writeAll(Buffer& b, const std::array<T, N>& pool) {
        for (const T& entity : pool) {
            write(b, entity);
        }
    }
    template <typename T, std::size_t N> static bool readAll(Buffer& b, std::array<T, N>& pool) {
        for (std::size_t i = N; i-- > 0;) {
            if (!read(b, pool[i])) {
                return false;
            }
        }
        return true;
    }
};

} // namespace korvum
