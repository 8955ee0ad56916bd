// The rock and hull programs share the work of their noise between the corners of a cell and
// leave out the faintest octave of their fine grain. Drawn on a sphere as finely divided as
// the shipped asteroids and seen close, they must give the picture of the noise and surfaces
// as first written, up to a few levels in a few pixels.
#include "definition/Preprocessor.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "tests/rendering/TestShaders.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string shaderPath = std::string(VORTALL_SOURCE_DIR) + "/data/Shaders/";

// The value noise as first written: each corner hashed on its own, four octaves throughout.
const std::string firstNoise = R"(
float hash3(vec3 p)
{
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}
float valueNoise(vec3 p)
{
    vec3 cell = floor(p);
    vec3 f = fract(p);
    vec3 t = f * f * (3.0 - 2.0 * f);
    float a = mix(hash3(cell), hash3(cell + vec3(1.0, 0.0, 0.0)), t.x);
    float b = mix(hash3(cell + vec3(0.0, 1.0, 0.0)), hash3(cell + vec3(1.0, 1.0, 0.0)), t.x);
    float c = mix(hash3(cell + vec3(0.0, 0.0, 1.0)), hash3(cell + vec3(1.0, 0.0, 1.0)), t.x);
    float d = mix(hash3(cell + vec3(0.0, 1.0, 1.0)), hash3(cell + vec3(1.0, 1.0, 1.0)), t.x);
    return mix(mix(a, b, t.y), mix(c, d, t.y), t.z);
}
float fbm(vec3 p)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * valueNoise(p);
        p = p * 2.03 + vec3(17.1, 3.7, 9.2);
        amplitude *= 0.5;
    }
    return sum / 0.9375;
}
)";

std::string fileText(const std::string& name) {
    std::ifstream file(shaderPath + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped surface program with the noise as first written in place of the noise library
// (its fine grain being the four-octave fbm then).
std::string firstSurface(const std::string& file) {
    const std::string include = "#include \"lib/noise.glsl\"";
    std::string text = fileText(file);
    const std::size_t at = text.find(include);
    EXPECT_NE(at, std::string::npos) << file;
    if (at != std::string::npos) {
        text.replace(at, include.size(), firstNoise + "float fbmFine(vec3 p) { return fbm(p); }\n");
    }
    return text;
}

std::string expanded(const std::string& source) {
    korvum::Preprocessor preprocessor;
    preprocessor.path = shaderPath;
    preprocessor.setSource(source);
    std::string out;
    EXPECT_TRUE(preprocessor.process(out));
    return out;
}

// An icosahedron divided four times onto a sphere: 2,562 points and 5,120 triangles, the
// size of the shipped asteroid.
void makeSphere(GLBaseStructure& structure, float radius) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<std::array<float, 3>> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < 4; ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            const auto found = middles.find(key);
            if (found != middles.end()) {
                return found->second;
            }
            points.push_back({(points[a][0] + points[b][0]) / 2, (points[a][1] + points[b][1]) / 2,
                              (points[a][2] + points[b][2]) / 2});
            const auto index = static_cast<std::uint32_t>(points.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        for (const auto& [a, b, c] : faces) {
            const std::uint32_t ab = middle(a, b);
            const std::uint32_t bc = middle(b, c);
            const std::uint32_t ca = middle(c, a);
            finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        faces = finer;
    }
    auto* patterns = new GPattern[points.size()];
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [x, y, z] = points[i];
        const float length = std::sqrt(x * x + y * y + z * z);
        patterns[i].x = x / length * radius;
        patterns[i].y = y / length * radius;
        patterns[i].z = z / length * radius;
        patterns[i].nx = x / length;
        patterns[i].ny = y / length;
        patterns[i].nz = z / length;
    }
    auto* indices = new std::uint32_t[faces.size() * 3];
    for (std::size_t i = 0; i < faces.size(); ++i) {
        std::copy(faces[i].begin(), faces[i].end(), indices + 3 * i);
    }
    structure.make(patterns, static_cast<int>(points.size()), indices, static_cast<int>(faces.size() * 3));
}

class SurfaceProgramsTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        korvum::ShaderProgramManager::getInstance()->setPath(shaderPath);
        makeSphere(sphere, 6.0f);
        // The sphere covers about two fifths of the view from 14 units away, as an asteroid
        // close by.
        projection.setProjection(0.6f,
                                 static_cast<float>(GlContext::get().width()) /
                                     static_cast<float>(GlContext::get().height()),
                                 1.0f, 300.0f);
        object.rotY(0.7f);
        object.rotX(0.4f);
        object.setPosition(0.0f, 0.0f, -14.0f);
    }

    // The picture of the sphere drawn by the program, RGB of every pixel.
    std::vector<std::uint8_t> draw(ShaderProgramBase& program) {
        program.use();
        program.setMatrixProjection(&projection);
        program.setMatrixView(&view);
        program.setMatrixObject(&object);
        program.setLight(&light);
        program.setCamera(&camera);
        program.setPhong(&phong);
        program.setFogColor(&fog);
        program.setFogStart(100.0f);
        program.setFogEnd(300.0f);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sphere.draw();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        program.unUse();
        const std::vector<std::uint8_t> rgba =
            GlContext::get().readPixels(0, 0, GlContext::get().width(), GlContext::get().height());
        std::vector<std::uint8_t> rgb;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgb.insert(rgb.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                       rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        return rgb;
    }

    GLBaseStructure sphere;
    Matrix4D projection;
    Matrix4D view = Matrix4D::getI4();
    Matrix4D object = Matrix4D::getI4();
    Vector4D light{-0.5f, -0.6f, -0.6f, 0.0f};
    Vector4D camera{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4D phong{0.25f, 0.8f, 0.4f, 8.0f};
    Vector4D fog{0.0f, 0.0f, 0.05f, 1.0f};
};

// Channel differences of two RGB pictures over the pixels that either covers (the rest is the
// black background).
std::vector<int> differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::vector<int> steps;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        if (a[i] + a[i + 1] + a[i + 2] + b[i] + b[i + 1] + b[i + 2] == 0) {
            continue;
        }
        for (std::size_t c = i; c < i + 3; ++c) {
            steps.push_back(std::abs(a[c] - b[c]));
        }
    }
    std::sort(steps.begin(), steps.end());
    return steps;
}

// How far the pixels of a picture stray from their mean grey: a surface with its patches,
// bands, plates and grain, not one colour.
double spread(const std::vector<std::uint8_t>& picture) {
    std::vector<int> greys;
    for (std::size_t i = 0; i + 2 < picture.size(); i += 3) {
        const int grey = picture[i] + picture[i + 1] + picture[i + 2];
        if (grey > 0) {
            greys.push_back(grey);
        }
    }
    if (greys.empty()) {
        return 0.0;
    }
    double mean = 0.0;
    for (int g : greys) {
        mean += g;
    }
    mean /= static_cast<double>(greys.size());
    double variance = 0.0;
    for (int g : greys) {
        variance += (g - mean) * (g - mean);
    }
    return std::sqrt(variance / static_cast<double>(greys.size())) / 3.0;
}

TEST_F(SurfaceProgramsTest, DrawWhatTheFirstNoiseDrew) {
    for (const auto& [name, file] : {std::pair{"Soil", "soil.frag.glsl"}, std::pair{"Wood", "wood.frag.glsl"},
                                     std::pair{"Hull", "hull.frag.glsl"}}) {
        SCOPED_TRACE(name);
        const std::string first = firstSurface(file);
        std::unique_ptr<ShaderProgramBase> reference;
        ShaderProgramBase* shipped = nullptr;
        {
            CoutCapture quiet;
            reference = testshaders::program(expanded(fileText("lit.vert.glsl")), expanded(first));
            ASSERT_TRUE(reference->make()) << quiet.text();
            shipped = dynamic_cast<ShaderProgramBase*>(
                korvum::ShaderProgramManager::getInstance()->getProgram(name));
            ASSERT_NE(shipped, nullptr) << quiet.text();
        }
        const std::vector<std::uint8_t> expected = draw(*reference);
        const std::vector<std::uint8_t> drawn = draw(*shipped);
        EXPECT_GT(spread(expected), 6.0);
        const std::vector<int> steps = differences(expected, drawn);
        ASSERT_GT(steps.size(), expected.size() / 4);
        double sum = 0.0;
        for (int step : steps) {
            sum += step;
        }
        EXPECT_LT(sum / static_cast<double>(steps.size()), 0.5);
        // A corner whose hash lies at a wrap of its fraction may turn out at the other end: a
        // speckle more or less, in a few pixels.
        EXPECT_LE(steps[steps.size() * 999 / 1000], 6);
    }
}

} // namespace
