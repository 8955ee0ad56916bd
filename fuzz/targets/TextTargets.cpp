// Readers that need no OpenGL context: definition texts, include expansion, message buffers.
#include "fuzz/targets/FuzzTargets.h"

#include <string>

#include "definition/BaseParserElement.h"
#include "definition/Module.h"
#include "definition/Parser.h"
#include "definition/Preprocessor.h"
#include "definition/Token.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "fuzz/targets/InputParts.h"
#include "fuzz/targets/ScratchDirectory.h"
#include "network/Buffer.h"

namespace fuzzing {

namespace {

// Looks every child up by its own name with each typed reader, as the readers of
// config.def, shader definitions and font descriptors do, and goes down the tree.
void lookUpEverything(korvum::BaseParserElement& element, int depth) {
    if (depth > 300) {
        return;
    }
    for (const auto& child : element.attributes) {
        const std::string name = child->name;
        std::string text;
        int32_t whole = 0;
        float single = 0.0f;
        double twice = 0.0;
        element.startAttributes();
        element.getNextAttributeValueString(name, text);
        element.startAttributes();
        element.getNextAttributeValueInt(name, whole);
        element.startAttributes();
        element.getNextAttributeValueFloat(name, single);
        element.startAttributes();
        element.getNextAttributeValueDouble(name, twice);
        element.startAttributes();
        while (element.getNextAttribute(name) != nullptr) {
        }
        lookUpEverything(*child, depth + 1);
    }
}

} // namespace

int parseDefinition(const std::uint8_t* data, std::size_t size) {
    korvum::Parser parser;
    parser.parse(std::string(reinterpret_cast<const char*>(data), size));
    if (korvum::Module* root = parser.getModule()) {
        lookUpEverything(*root, 0);
    }
    std::unique_ptr<korvum::Module> detached = parser.detachModule();
    return 0;
}

int preprocessIncludes(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = splitParts(data, size, 5);
    const std::string names[] = {"a", "b", "c", "d"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i + 1 < parts.size()) {
            ScratchDirectory::write(names[i], parts[i + 1]);
        } else {
            ScratchDirectory::remove(names[i]);
        }
    }
    korvum::Preprocessor preprocessor;
    preprocessor.path = ScratchDirectory::path();
    preprocessor.setSource(parts[0]);
    std::string out;
    preprocessor.process(out);
    return 0;
}

int decodeBuffer(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the reads, two bits each, cycling; the rest is the datagram.
    if (size == 0) {
        return 0;
    }
    const std::uint8_t plan = data[0];
    korvum::Buffer buffer(size - 1);
    std::copy(data + 1, data + size, buffer.getData());
    buffer.setLength(size - 1);
    for (int step = 0; buffer.getLength() > 0 && step < 4096; ++step) {
        const int kind = (plan >> ((step % 4) * 2)) & 3;
        const int variant = step % 3;
        bool done = false;
        if (kind == 0) {
            bool flag = false;
            short code = 0;
            done = variant == 0 ? buffer.get(flag) : buffer.get(code);
        } else if (kind == 1) {
            int whole = 0;
            unsigned long long count = 0;
            done = variant == 0 ? buffer.get(whole) : buffer.get(count);
        } else if (kind == 2) {
            float single = 0.0f;
            double twice = 0.0;
            Vector4D vector;
            done = variant == 0 ? buffer.get(single) : variant == 1 ? buffer.get(twice) : buffer.get(vector);
        } else {
            std::string text;
            char fixed[16];
            Matrix4D matrix;
            done = variant == 0   ? buffer.get(text)
                   : variant == 1 ? buffer.get(fixed, sizeof fixed)
                                  : buffer.get(matrix);
        }
        if (!done && variant == 2) {
            break;
        }
    }
    korvum::Buffer copy(buffer);
    copy = buffer;
    return 0;
}

} // namespace fuzzing
