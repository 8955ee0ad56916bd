#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Object.h"
#include "foundation/Vector4D.h"
#include "scene/ObjText.h"

class ShaderProgramBase;

namespace korvum {

class Compound3D;
class IObject3D;
class MaterialBase;
class Shape;
class Shape3D;
class ShapeIndexed;
class ShapeNode;

// Turns one OBJ model file and its MTL material file into one drawable object: a shape
// object, or a compound of shape objects when the file holds several objects or
// materials. Engine extensions: "#mapmaterial" in the material file, "# shapecenter" and
// "# mapuv" in the model file. Needs a current OpenGL context.
class LoaderFormatOBJ : public Object {
    KORVUM_CLASS_NAME(LoaderFormatOBJ)

    // Placement of the finished object.
    static constexpr int ON_LOWEST_POINT = 1;
    static constexpr int AS_MODELLED = 2;

    LoaderFormatOBJ();
    LoaderFormatOBJ(const LoaderFormatOBJ&) = delete;
    LoaderFormatOBJ& operator=(const LoaderFormatOBJ&) = delete;
    // Frees what was built and not handed out, and the materials.
    ~LoaderFormatOBJ() override;

    // The first finished object, now owned by the caller (null when there is none).
    virtual IObject3D* feedObject(bool& isCompound);
    virtual bool feedObjects(std::list<IObject3D*>& objects);
    // Reads the model file name from the stream and loads path + that name.
    virtual bool load(std::istream& stream);

    // Loads one model file directly (its material file first).
    bool loadFile(const std::string& modelFile);

    void releaseObjects();
    void cleanMaterials();
    void clean();

    // The material file of a model file: its extension replaced by ".mtl".
    static std::string materialFileName(const std::string& modelFile);

    std::string path;

private:
    bool loadMaterial(const std::string& modelFile);
    void manageMaterialLine(std::string_view line);
    bool manageMaterialNew(const std::vector<std::string_view>& arguments);
    bool manageMaterialMapUV(const std::vector<std::string_view>& arguments);
    bool manageMaterialMapShader(const std::vector<std::string_view>& arguments);

    bool manageModelLine(std::string_view line);
    bool manageCvx(std::string_view line, std::size_t keywordEnd, std::vector<Vector4D>& values,
                   const char* failure);
    bool manageCf(std::string_view line, std::size_t keywordEnd);
    void manageCusemtl(std::string_view line, std::size_t keywordEnd);
    void manageSharp(std::string_view line, std::size_t keywordEnd);
    void createShape3D();
    void startShapeObject();
    void addFaceTriangle(const ObjText::Corner& a, const ObjText::Corner& b, const ObjText::Corner& c);
    // Makes the triangles of the pending and waiting faces, if any.
    void makePendingFaces();
    void makeFace(std::vector<ObjText::Corner>& corners);
    void finalize();

    MaterialBase* findMaterial(const std::string& name) const;
    static ShaderProgramBase* findProgram(const std::string& name);

    bool compoundMade = false;
    bool uvMapping = false;
    int placement = ON_LOWEST_POINT;
    MaterialBase* currentMaterial = nullptr;
    // The geometry being filled, owned by the current shape object.
    Shape* currentShape = nullptr;
    // The same shape when it is indexed (always so without UV coordinates), else null.
    ShapeIndexed* currentIndexed = nullptr;
    // For each position line, the node of the current indexed shape that its value merged into,
    // valid when its shape is currentShapeNumber: a corner naming the same line has the same
    // value and merges into the same node, so it needs no lookup.
    struct MergedPosition {
        ShapeNode* node = nullptr;
        uint32_t shape = 0;
    };
    std::vector<MergedPosition> mergedPositions;
    uint32_t currentShapeNumber = 0;
    // Position lines that an indexed shape has already made room for.
    std::size_t positionsReserved = 0;
    // Owned here until a compound takes it or the model is finished.
    std::unique_ptr<Shape3D> standaloneShapeObject;
    Shape3D* currentShapeObject = nullptr;
    std::unique_ptr<Compound3D> compound;
    std::vector<ObjText::Corner> faceCorners;
    // The faces read last, whose triangles are made two faces later, so that what they need
    // loads meanwhile: first the entries of their position lines, then the nodes these name.
    // Any line but a face first makes them.
    std::vector<ObjText::Corner> waitingFace; // read last
    std::vector<ObjText::Corner> pendingFace; // read before

    // Model file lines of each kind, in file order; OBJ index i is element i - 1.
    std::vector<Vector4D> positions;
    std::vector<Vector4D> textureCoordinates;
    std::vector<Vector4D> normals;
    std::list<std::unique_ptr<IObject3D>> objects;
    std::map<std::string, std::unique_ptr<MaterialBase>> materials;
    std::vector<std::string_view> tokens;
};

} // namespace korvum
