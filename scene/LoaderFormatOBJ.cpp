#include "scene/LoaderFormatOBJ.h"

#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/Platform.h"
#include "geometry/MaterialBase.h"
#include "geometry/Shape.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Triangle.h"
#include "geometry/TriangleTextured.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextureManager.h"
#include "scene/Compound3D.h"
#include "scene/LinesOfPieces.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"

namespace korvum {

namespace {

const char* const DEFAULT_PROGRAM = "Wood";
const char* const TEXTURED_PROGRAM = "MapTextured";

// Everything before the extension of the last path element.
std::string withoutExtension(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

const Vector4D ZERO(0.0f, 0.0f, 0.0f, 0.0f);

// OBJ indices count from 1; an index that names no line gives the zero vector.
const Vector4D& lookUp(const std::vector<Vector4D>& values, int index) {
    if (index < 1 || static_cast<std::size_t>(index) > values.size()) {
        return ZERO;
    }
    return values[static_cast<std::size_t>(index) - 1];
}

} // namespace

LoaderFormatOBJ::LoaderFormatOBJ() = default;

LoaderFormatOBJ::~LoaderFormatOBJ() {
    clean();
}

IObject3D* LoaderFormatOBJ::feedObject(bool& isCompound) {
    isCompound = compoundMade;
    if (objects.empty()) {
        return nullptr;
    }
    IObject3D* first = objects.front().release();
    objects.pop_front();
    return first;
}

bool LoaderFormatOBJ::feedObjects(std::list<IObject3D*>&) {
    return false;
}

void LoaderFormatOBJ::releaseObjects() {
    objects.clear();
    compound.reset();
    standaloneShapeObject.reset();
    currentShapeObject = nullptr;
    currentShape = nullptr;
    currentIndexed = nullptr;
}

void LoaderFormatOBJ::cleanMaterials() {
    currentMaterial = nullptr;
    materials.clear();
}

void LoaderFormatOBJ::clean() {
    releaseObjects();
    cleanMaterials();
}

std::string LoaderFormatOBJ::materialFileName(const std::string& modelFile) {
    return withoutExtension(modelFile) + ".mtl";
}

ShaderProgramBase* LoaderFormatOBJ::findProgram(const std::string& name) {
    ShaderProgramManager* manager = ShaderProgramManager::getInstance();
    return manager ? static_cast<ShaderProgramBase*>(manager->getProgram(name)) : nullptr;
}

MaterialBase* LoaderFormatOBJ::findMaterial(const std::string& name) const {
    auto found = materials.find(name);
    return found != materials.end() ? found->second.get() : nullptr;
}

bool LoaderFormatOBJ::load(std::istream& stream) {
    Log::detail(*this) << "[Information] Loading OBJ model";
    std::string word;
    stream >> word;
    return loadFile(path + word);
}

bool LoaderFormatOBJ::loadFile(const std::string& modelFile) {
    loadMaterial(modelFile);
    Log::detail(*this) << "[Information] Loading file: " << modelFile;
    // Read and scanned piece by piece: a large model's text is never held whole next to what is
    // built from it.
    LinesOfPieces lines;
    waitingFace.clear();
    pendingFace.clear();
    auto manageLine = [this](std::string_view line) { return manageModelLine(line); };
    bool opened = false;
    bool scanned = true;
    const DataFile::Result result =
        DataFile::readInPieces(modelFile, DataFile::modelLimit, [&](std::string_view piece) {
            if (!opened) {
                Log::detail(*this) << "[Information] file open";
                opened = true;
            }
            scanned = lines.feed(piece, manageLine);
            return scanned;
        });
    if (result != DataFile::Result::Read) {
        Log() << "[ERROR] file for model not found: " << modelFile;
        return false;
    }
    if (!opened) {
        Log::detail(*this) << "[Information] file open"; // an empty file
    }
    if (!scanned || !lines.finish(manageLine)) {
        waitingFace.clear();
        pendingFace.clear();
        return false;
    }
    makePendingFaces();
    if (!currentShape || currentShape->isEmpty()) {
        Log() << "[ERROR] model is empty";
        return false;
    }
    finalize();
    return true;
}

// ---- Material file -------------------------------------------------------------------

bool LoaderFormatOBJ::loadMaterial(const std::string& modelFile) {
    const std::string fileName = materialFileName(modelFile);
    Log::detail(*this) << "[Information] Loading Material descriptor file: " << fileName;
    std::string text;
    if (DataFile::read(fileName, DataFile::definitionLimit, text) != DataFile::Result::Read) {
        Log() << "[ERROR] file for model not found: " << fileName;
        return false;
    }
    Log::detail(*this) << "[Information] material file open";
    ObjText::forEachLine(text, [this](std::string_view line) {
        manageMaterialLine(line);
        return true;
    });
    Log::detail(*this) << "[Information] material file is closed";
    return true;
}

void LoaderFormatOBJ::manageMaterialLine(std::string_view line) {
    ObjText::extractTokens(line, tokens);
    if (verbose) {
        std::string bracketed;
        for (std::string_view token : tokens) {
            bracketed.append("[").append(token).append("]");
        }
        Log() << bracketed << '\n' << bracketed;
    }
    const std::string_view statement = tokens.front();
    const std::vector<std::string_view> arguments(tokens.begin() + 1, tokens.end());
    if (statement == "#mapmaterial") {
        Log::detail(*this) << "[Information] mapmaterial request";
        if (!manageMaterialMapShader(arguments)) {
            Log() << "[Warning] Material mapping failed!";
        }
    } else if (statement == "map_Kd") {
        Log::detail(*this) << "[Information] maKd request";
        if (!manageMaterialMapUV(arguments)) {
            Log() << "[Warning] Material UV mapping failed!";
        }
    } else if (statement == "newmtl") {
        Log::detail(*this) << "[Information] newmtl request";
        if (!manageMaterialNew(arguments)) {
            Log() << "[Warning] Material creation failed!";
        }
    }
}

bool LoaderFormatOBJ::manageMaterialNew(const std::vector<std::string_view>& arguments) {
    if (arguments.empty() || arguments[0].empty()) {
        return false;
    }
    const std::string name(arguments[0]);
    Log::detail(*this) << "TokenMaterial: [" << name << "]";
    if (MaterialBase* existing = findMaterial(name)) {
        currentMaterial = existing;
        Log() << "[Warning] Material [" << name
              << "] already exists cannot be recreated ! It is now the current applicable material";
        return false;
    }
    auto material = std::make_unique<MaterialBase>(name);
    currentMaterial = material.get();
    materials.emplace(name, std::move(material));
    return true;
}

bool LoaderFormatOBJ::manageMaterialMapUV(const std::vector<std::string_view>& arguments) {
    if (!currentMaterial) {
        Log() << "[Warning] mapping is not applicable to no material!";
        return false;
    }
    if (!currentMaterial->getShaderProgram()) {
        currentMaterial->setShaderProgram(findProgram(TEXTURED_PROGRAM));
        if (!currentMaterial->getShaderProgram()) {
            Log() << "[Warning] basic applicable mapping shader is missing!";
            return false;
        }
    }
    if (arguments.empty() || arguments[0].empty()) {
        Log() << "[Warning] mapping is not applicable with no image name!";
        return false;
    }
    const std::string textureName = withoutExtension(std::string(arguments[0]));
    TextureManager* textures = TextureManager::getInstance();
    Log::detail(*this) << "TokenImage: [" << textureName << "]";
    Log::detail(*this) << "[Information] Texture manager path: " << textures->getPath();
    Texture* texture = textures->getTexture(textureName);
    if (!texture) {
        Log() << "[Warning] in loading material, Texture is missing!";
        return false;
    }
    currentMaterial->setTexture(texture);
    uvMapping = true;
    return true;
}

bool LoaderFormatOBJ::manageMaterialMapShader(const std::vector<std::string_view>& arguments) {
    if (arguments.empty() || arguments[0].empty()) {
        return false;
    }
    const std::string materialName(arguments[0]);
    Log::detail(*this) << "TokenMaterial: [" << materialName << "]";
    if (arguments.size() < 2 || arguments[1].empty()) {
        return false;
    }
    const std::string programName(arguments[1]);
    Log::detail(*this) << "TokenShader: [" << programName << "]";
    ShaderProgramBase* program = findProgram(programName);
    if (!program) {
        Log::detail(*this) << "[ERROR] ShaderProgram does not exist !" << 0;
        return false;
    }
    Log::detail(*this) << "ShaderProgram: " << static_cast<const void*>(program);
    MaterialBase* material = findMaterial(materialName);
    if (!material) {
        Log::detail(*this) << "[Information] Material [" << materialName
                           << "] does not exists to be mapped, it shall be added";
        auto created = std::make_unique<MaterialBase>(materialName);
        material = created.get();
        materials.emplace(materialName, std::move(created));
    }
    material->setShaderProgram(program);
    return true;
}

// ---- Model file ----------------------------------------------------------------------

bool LoaderFormatOBJ::manageModelLine(std::string_view line) {
    std::size_t keywordEnd = line.find(' ');
    if (keywordEnd == std::string_view::npos) {
        keywordEnd = line.size();
    }
    const std::string_view keyword = line.substr(0, keywordEnd);
    if (keyword == "f") {
        if (!manageCf(line, keywordEnd)) {
            Log() << "[ERROR] face ill-formed";
            return false;
        }
        return true;
    }
    makePendingFaces();
    if (keyword == "v") {
        return manageCvx(line, keywordEnd, positions, "[ERROR] point ill-formed");
    }
    if (keyword == "vn") {
        return manageCvx(line, keywordEnd, normals, "[ERROR] normal ill-formed");
    }
    if (keyword == "vt") {
        uvMapping = true;
        return manageCvx(line, keywordEnd, textureCoordinates, "[ERROR] UV ill-formed");
    }
    if (keyword == "o") {
        createShape3D();
    } else if (keyword == "g") {
        if (!currentShapeObject) {
            createShape3D();
        }
    } else if (keyword == "usemtl") {
        manageCusemtl(line, keywordEnd);
    } else if (keyword == "#") {
        manageSharp(line, keywordEnd);
    }
    return true;
}

bool LoaderFormatOBJ::manageCvx(std::string_view line, std::size_t keywordEnd, std::vector<Vector4D>& values,
                                const char* failure) {
    Vector4D value;
    if (!ObjText::readPoint(line, keywordEnd, value)) {
        Log() << failure;
        return false;
    }
    values.push_back(value);
    if (&values == &positions) {
        mergedPositions.emplace_back();
    }
    Log::detail(*this) << "[" << values.size() << "] x: " << value.x << " y: " << value.y
                       << " z: " << value.z;
    return true;
}

bool LoaderFormatOBJ::manageCf(std::string_view line, std::size_t keywordEnd) {
    faceCorners.clear();
    std::size_t position = keywordEnd;
    ObjText::Corner corner;
    for (;;) {
        const ObjText::CornerResult result = ObjText::readCorner(line, position, corner);
        if (result == ObjText::CornerResult::End) {
            break;
        }
        if (result == ObjText::CornerResult::Malformed) {
            makePendingFaces();
            Log()
                << "[ERROR] face index definition not consistent with OBJ specification on v/vt/vn or v//vn";
            return false;
        }
        Log::detail(*this) << "v: " << corner.position << " vt: " << corner.uv << " vn: " << corner.normal;
        faceCorners.push_back(corner);
        if (corner.position >= 1 && static_cast<std::size_t>(corner.position) <= positions.size()) {
            // Corners name lines all over the file: their entries load while the faces read
            // before are made.
            Platform::prefetch(&mergedPositions[static_cast<std::size_t>(corner.position) - 1]);
            Platform::prefetch(&positions[static_cast<std::size_t>(corner.position) - 1]);
        }
    }
    makeFace(pendingFace);
    pendingFace.swap(waitingFace);
    waitingFace.swap(faceCorners);
    for (const ObjText::Corner& waiting : pendingFace) {
        if (waiting.position >= 1 && static_cast<std::size_t>(waiting.position) <= positions.size()) {
            const MergedPosition& merged = mergedPositions[static_cast<std::size_t>(waiting.position) - 1];
            if (merged.shape == currentShapeNumber && merged.node != nullptr) {
                Platform::prefetch(merged.node);
            }
        }
    }
    return true;
}

void LoaderFormatOBJ::makePendingFaces() {
    makeFace(pendingFace);
    makeFace(waitingFace);
}

void LoaderFormatOBJ::makeFace(std::vector<ObjText::Corner>& corners) {
    // A fan from the first corner.
    for (std::size_t k = 2; k < corners.size(); ++k) {
        addFaceTriangle(corners[0], corners[k - 1], corners[k]);
    }
    corners.clear();
}

void LoaderFormatOBJ::addFaceTriangle(const ObjText::Corner& a, const ObjText::Corner& b,
                                      const ObjText::Corner& c) {
    // Corners without a normal give no normal, so that smooth normals are computed for them.
    auto normalOf = [this](const ObjText::Corner& corner) {
        return corner.normal == ObjText::ABSENT ? nullptr : &lookUp(normals, corner.normal);
    };
    if (uvMapping) {
        auto uvOf = [this](const ObjText::Corner& corner) {
            return corner.uv == ObjText::ABSENT ? nullptr : &lookUp(textureCoordinates, corner.uv);
        };
        Triangle* triangle = new TriangleTextured(
            lookUp(positions, a.position), lookUp(positions, b.position), lookUp(positions, c.position),
            nullptr, normalOf(a), normalOf(b), normalOf(c), uvOf(a), uvOf(b), uvOf(c));
        if (!currentShape) {
            Log::detail(*this) << "[information] shape created in face building";
            createShape3D();
        }
        currentShape->addTriangle(triangle);
        return;
    }
    // Without UV coordinates the shape is indexed: it links the triangle to its shared points, so
    // the corners are not copied first.
    auto* triangle = new Triangle(Triangle::WithoutPoints{}, nullptr, normalOf(a), normalOf(b), normalOf(c));
    if (!currentShape) {
        Log::detail(*this) << "[information] shape created in face building";
        createShape3D();
    }
    if (currentIndexed->isEmpty()) {
        // Room for the points of the position lines read since the last shape made room: in a
        // file of one object, all of them; where objects bring their own lines, theirs.
        currentIndexed->reserve(positions.size() - positionsReserved);
        positionsReserved = positions.size();
    }
    const ObjText::Corner* corners[3] = {&a, &b, &c};
    const Vector4D* values[3];
    ShapeNode* nodes[3];
    for (int i = 0; i < 3; ++i) {
        values[i] = &lookUp(positions, corners[i]->position);
        nodes[i] = nullptr;
        if (values[i] != &ZERO) {
            const MergedPosition& merged = mergedPositions[corners[i]->position - 1];
            if (merged.shape == currentShapeNumber) {
                nodes[i] = merged.node;
            }
        }
    }
    currentIndexed->addTriangleAt(triangle, values, nodes);
    for (int i = 0; i < 3; ++i) {
        if (values[i] != &ZERO) {
            mergedPositions[corners[i]->position - 1] = MergedPosition{nodes[i], currentShapeNumber};
        }
    }
}

void LoaderFormatOBJ::manageCusemtl(std::string_view line, std::size_t keywordEnd) {
    Log::detail(*this) << "[information] Change Material";
    const std::string name(ObjText::wordAfter(line, keywordEnd));
    Log::detail(*this) << "[Information] MaterialName: [" << name << "]";
    MaterialBase* material = findMaterial(name);
    if (!material) {
        Log::detail(*this) << "[Warning] material not found: " << name;
        return;
    }
    Log::detail(*this) << "ShaderProgram: [" << static_cast<const void*>(material->getShaderProgram()) << "]";
    if (!currentShape || !currentShape->isEmpty()) {
        createShape3D();
    }
    if (material->getShaderProgram()) {
        currentShapeObject->setShaderProgram(material->getShaderProgram());
    }
    if (material->getTexture()) {
        currentShapeObject->setTexture(material->getTexture());
    }
}

void LoaderFormatOBJ::manageSharp(std::string_view line, std::size_t keywordEnd) {
    const std::string_view command = ObjText::wordAfter(line, keywordEnd);
    Log::detail(*this) << "sharp Command: " << command;
    if (command == "shapecenter") {
        placement = AS_MODELLED;
        Log::detail(*this) << "[Information] shapecenter mode applied" << command;
    } else if (command == "mapuv") {
        uvMapping = true;
        Log::detail(*this) << "[Information] mapuv mode applied" << command;
    }
}

void LoaderFormatOBJ::createShape3D() {
    if (currentShapeObject && currentShape && currentShape->isEmpty()) {
        Log() << "[Warning] At load OBJ Format, attempt to create new shape when previous shape is kept "
                 "empty !";
        return;
    }
    if (currentShapeObject) {
        if (!compound) {
            compound = std::make_unique<Compound3D>();
            compoundMade = true;
            compound->addJoinedComponent(standaloneShapeObject.release());
        }
        startShapeObject();
        compound->addJoinedComponent(standaloneShapeObject.release());
        return;
    }
    startShapeObject();
}

void LoaderFormatOBJ::startShapeObject() {
    if (uvMapping) {
        Log::detail(*this) << "[information] Shape created for UV object";
        currentShape = new Shape();
        currentIndexed = nullptr;
        standaloneShapeObject = std::make_unique<Shape3D>(currentShape);
    } else {
        Log::detail(*this) << "[information] ShapeIndexed created for not UV object";
        auto* indexed = new ShapeIndexed();
        currentShape = indexed;
        currentIndexed = indexed;
        ++currentShapeNumber; // the nodes remembered so far belong to earlier shapes
        standaloneShapeObject = std::make_unique<ShapeIndexed3D>(indexed);
    }
    currentShapeObject = standaloneShapeObject.get();
    currentShapeObject->setShaderProgram(findProgram(DEFAULT_PROGRAM));
}

void LoaderFormatOBJ::finalize() {
    std::unique_ptr<IObject3D> finished;
    if (compound) {
        finished = std::move(compound);
    } else {
        finished = std::move(standaloneShapeObject);
    }
    currentShapeObject = nullptr;
    currentShape = nullptr;
    currentIndexed = nullptr;
    if (placement == ON_LOWEST_POINT) {
        finished->setToMinPointY();
    }
    finished->make();
    finished->updateLimits();
    finished->changeMatrixObject();
    objects.push_back(std::move(finished));
}

} // namespace korvum
