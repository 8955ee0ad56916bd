#include "rendering/ShaderProgramInterpreter.h"

#include "definition/Preprocessor.h"
#include "definition/Token.h"
#include "rendering/ShaderFragment.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderVertex.h"

#include <iostream>

namespace korvum {

bool ShaderProgramInterpreter::execute() {
    if (!Interpreter::execute()) {
        return false;
    }
    return manageAttributes(getParser()->getModule()->attributes);
}

bool ShaderProgramInterpreter::manageAttributes(const std::vector<std::unique_ptr<Token>>& elements) {
    for (const std::unique_ptr<Token>& element : elements) {
        Shader* shader = nullptr;
        if (element->name == "fragment") {
            std::cout << "[Information] fragment is being processed" << std::endl;
            shader = program->getFragment();
        } else if (element->name == "vertex") {
            std::cout << "[Information] vertex is being processed" << std::endl;
            shader = program->getVertex();
        } else {
            continue;
        }
        element->startAttributes();
        const std::string* file = element->getNextAttributeValue("file");
        if (file == nullptr || shader == nullptr) {
            return false;
        }
        if (!loadShader(shader, path + "/" + *file)) {
            return false;
        }
    }
    return true;
}

bool ShaderProgramInterpreter::loadShader(Shader* shader, const std::string& fileName) {
    shader->setFileName(fileName);
    std::cout << "[Information] file name: " << fileName << std::endl;
    if (!shader->read()) {
        return false;
    }
    Preprocessor preprocessor;
    preprocessor.path = path;
    preprocessor.setSource(shader->getSource());
    const bool processed = preprocessor.process(shader->getSource());
    if (verbose) {
        std::cout << "[Information] source after processing: " << shader->getSource() << std::endl;
        std::cout << "[Information] end of source  " << std::endl;
    }
    return processed;
}

} // namespace korvum
