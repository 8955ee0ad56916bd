#pragma once

#include "rendering/ShaderProgramManager.h"

namespace korvum {

// The engine's shader program manager: every program follows the standard interface.
class ShaderProgramManagerBase : public ShaderProgramManager {
    KORVUM_CLASS_NAME(ShaderProgramManagerBase)

    // Creates the instance if there is none.
    static bool init();

    std::unique_ptr<ShaderProgram> instantiateProgram() override;
};

} // namespace korvum
