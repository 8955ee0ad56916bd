#pragma once

// One function per input that reaches the program from outside. Each takes the bytes of one
// fuzz input, feeds them to the engine's reader the way the program does, and returns 0.
// A fault shows as a crash or a sanitizer report. The same functions run the saved inputs
// of the regression tests.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Definition text (config.def, .gdef, .oft) through the parser, then every lookup on the tree.
int parseDefinition(const std::uint8_t* data, std::size_t size);
// A source and up to four include files ("a" to "d"), separated by lines "=====".
int preprocessIncludes(const std::uint8_t* data, std::size_t size);
// An OBJ model file, a line "=====", then its MTL material file; loaded through a model list
// on an OpenGL context, with its reduced levels of detail.
int loadObjModel(const std::uint8_t* data, std::size_t size);
// A font descriptor (.oft) read from a file; its image is the shipped Arial.png when named "Arial".
int readFontDescriptor(const std::uint8_t* data, std::size_t size);
// A PNG file decoded and uploaded as a texture.
int loadTexture(const std::uint8_t* data, std::size_t size);
// A received datagram decoded as a message buffer, the sequence of reads chosen by the input.
int decodeBuffer(const std::uint8_t* data, std::size_t size);
// A client's request payload served by a started game (server side), then one simulation step.
int serveGameRequest(const std::uint8_t* data, std::size_t size);
// A server's state message shown by a started game (client side).
int showGameState(const std::uint8_t* data, std::size_t size);
// A world stream loaded into a world, with the shipped models available for its clones.
int loadWorldStream(const std::uint8_t* data, std::size_t size);

} // namespace fuzzing
