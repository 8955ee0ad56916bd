#pragma once

#include <cstdint>
#include <istream>
#include <list>
#include <map>
#include <ostream>
#include <string>

#include "foundation/Matrix4D.h"
#include "foundation/Object.h"
#include "foundation/Vector4D.h"
#include "scene/Shape3D.h"

class ShaderProgramBase;

namespace korvum {

class IObject3D;
class ISelectionEditor;
class Triangle;

// The scene: named objects (owned), the camera, the projection, one light, lighting
// coefficients and linear fog. Updates the shader programs' view-wide values when they
// change and draws opaque objects first, transparent ones afterwards.
class World : public Object {
    KORVUM_CLASS_NAME(World)

    // Lowest cosine between the viewing direction and an object's corner at which the
    // corner still counts as in front of the camera.
    static constexpr float angleSinBack = -0.2f;
    // Prefix of generated element names.
    static constexpr const char* rootName = "<RootName>";

    World();
    ~World() override;
    // The world owns its objects and selection triangle: it is never copied.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    virtual void setup();
    virtual void update();
    virtual void updateViewParameters();
    virtual bool shouldDraw(IObject3D* o) const;
    virtual void draw();
    virtual void drawPlain();
    virtual void drawBlended();

    // Persistence of the camera context and the serializable objects.
    virtual bool saveContext(std::ostream& out);
    virtual bool saveObjects(std::ostream& out);
    virtual bool save(std::ostream& out);
    virtual bool loadContext(std::istream& in);
    virtual bool loadObjects(std::istream& in);
    virtual bool load(std::istream& in);

    void setPath(const std::string& p);
    const std::string& getPath() const { return path; }
    void initializeShaderProgramManager();
    void initializeShaderProgram(ShaderProgramBase* program);

    void setProjection(float angle, int width, int height, float near, float far);
    void setProjection(const Matrix4D& m);
    const Matrix4D& getProjection() const { return projection; }
    const Matrix4D& getView() const { return view; }
    void setView(const Matrix4D& m);
    void setCamera(const Vector4D& c);
    void setMainLight(const Vector4D& light);
    void setPhong(const Vector4D& p);
    void setFogColor(const Vector4D& color);
    void setFogStart(float start);
    void setFogEnd(float end);
    const Vector4D& getMainLight() const { return mainLight; }
    const Vector4D& getFogColor() const { return fogColor; }
    float getFogStart() const { return fogStart; }
    float getFogEnd() const { return fogEnd; }

    // Elements: the world owns every object added.
    void addElement(IObject3D* o);
    void addElement(const std::string& name, IObject3D* o);
    void getProtectedName(const std::string& name, std::string& result);
    void removeElement(IObject3D* o);
    void removeRelatedElements(IObject3D* o);
    void releaseObjects();
    void updateObjectView();

    // Camera movement.
    void moveIn(float d);
    void rotX(float a);
    void rotY(float a);
    void rotZ(float a);
    void moveToWorld(float x, float y, float z);
    void updateCameraDirection();
    // The camera position and direction worked out from the view (lighting, fog, culling and
    // picking read them); setView alone leaves them as they were. Nothing changes when the view
    // cannot be inverted.
    void updateCameraFromView();
    Vector4D getPosition() const;

    // Picking and selection.
    bool computePick(int x, int y, Vector4D& origin, Vector4D& direction, Vector4D& up);
    IObject3D* pickObject(const Vector4D& origin, const Vector4D& direction, Triangle& hit);
    IObject3D* pickObject(int x, int y, Triangle& hit);
    IObject3D* pickObject(int x, int y);
    void moveSelectionBeam(int x, int y);
    void createSelection();
    void createBeam();
    void releaseSelection();
    void setSelection(IObject3D* o);
    void rotSelection(float angle);
    void addSelection();
    void subtractSelection();
    void deleteSelection();
    // The editor is not owned; null removes it.
    void setSelectionEditor(ISelectionEditor* editor) { selectionEditor = editor; }

    int getSizeSerializableObjects() const;
    void linkObjects() const;

    int32_t nameCounter = 0;
    std::string path;
    std::list<IObject3D*> blendedDrawList;
    std::list<IObject3D*> plainElements;
    std::list<IObject3D*> blendedElements;
    ISelectionEditor* selectionEditor = nullptr;
    bool decorationsHidden = true;
    bool selectionVisible = false;
    IObject3D* selectedObject = nullptr;
    Shape3D selectionMarker;
    Triangle* markerTriangle = nullptr;
    Triangle* selectedTriangle = nullptr;
    bool beamVisible = false;
    Shape3D beam;
    std::map<std::string, IObject3D*> elements;
    Matrix4D projection;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float fieldAngle = 0.0f;
    bool viewChanged = false;
    Matrix4D view;
    Vector4D camera{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4D cameraDirection{0.0f, 0.0f, -1.0f, 0.0f};
    bool parametersChanged = false;
    Vector4D mainLight{0.0f, -1.0f, 0.0f, 1.0f};
    Vector4D phong{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4D fogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 100.0f;
};

} // namespace korvum
