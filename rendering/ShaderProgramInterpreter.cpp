#include "rendering/ShaderProgramInterpreter.h"

#include "definition/Preprocessor.h"
#include "definition/Token.h"
#include "foundation/Log.h"
#include "rendering/ShaderFragment.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderVertex.h"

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
            Log() << "[Information] fragment is being processed";
            shader = program->getFragment();
        } else if (element->name == "vertex") {
            Log() << "[Information] vertex is being processed";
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
    Log() << "[Information] file name: " << fileName;
    if (!shader->read()) {
        return false;
    }
    Preprocessor preprocessor;
    preprocessor.path = path;
    preprocessor.setSource(shader->getSource());
    const bool processed = preprocessor.process(shader->getSource());
    Log::detail(*this) << "[Information] source after processing: " << shader->getSource();
    Log::detail(*this) << "[Information] end of source  ";
    return processed;
}

} // namespace korvum
