#include "application/World.h"

#include <GLFW/glfw3.h>

#include <iostream>

#include "application/ISelectionEditor.h"
#include "foundation/FactoryManager.h"
#include "foundation/Log.h"
#include "geometry/Cylinder.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "scene/IObject3D.h"

namespace korvum {

namespace {

ShaderProgramBase* asBase(ShaderProgram* program) {
    return static_cast<ShaderProgramBase*>(program);
}

bool isSavedClass(const std::string& className) {
    return className == "Clone3D" || className == "CompoundClone3D";
}

} // namespace

World::World() {
    projection.setI4();
    view.setI4();
    createSelection();
    createBeam();
}

World::~World() {
    releaseObjects();
    delete selectedTriangle;
}

// ---------------------------------------------------------------------------------------------
// Set-up and view-wide values

void World::setup() {
    mainLight.normalize3D();
    ShaderProgramManager* manager = ShaderProgramManager::getInstance();
    if (manager == nullptr) {
        return;
    }
    if (ShaderProgram* laser = manager->getProgram("Laser")) {
        decorationsHidden = false;
        selectionMarker.setShaderProgram(asBase(laser));
        beam.setShaderProgram(asBase(laser));
    }
    ShaderProgram* last = nullptr;
    for (const auto& entry : manager->getPrograms()) {
        last = &*entry.second;
        initializeShaderProgram(asBase(last));
    }
    if (last != nullptr) {
        manager->useProgram(last);
    }
}

void World::setPath(const std::string& p) {
    path = p;
    initializeShaderProgramManager();
}

void World::initializeShaderProgramManager() {
    // The manager exists only once the OpenGL entry points are loaded; it learns the
    // directory again from initShaderProgram.
    if (ShaderProgramManager* manager = ShaderProgramManager::getInstance()) {
        manager->setPath(path + "Shaders/");
    }
}

void World::initializeShaderProgram(ShaderProgramBase* program) {
    program->use();
    program->setMatrixProjection(&projection);
    program->setMatrixView(&view);
    program->setLight(&mainLight);
    program->setCamera(&camera);
    program->setPhong(&phong);
    program->setFogColor(&fogColor);
    program->setFogEnd(fogEnd);
    program->setFogStart(fogStart);
}

void World::setProjection(float angle, int width, int height, float near, float far) {
    fieldAngle = angle;
    viewWidth = width;
    viewHeight = height;
    nearDistance = near;
    farDistance = far;
    projection.setProjection(angle, static_cast<float>(width) / static_cast<float>(height), near, far);
    parametersChanged = true;
}

void World::setProjection(const Matrix4D& m) {
    projection = m;
    parametersChanged = true;
}

void World::setView(const Matrix4D& m) {
    view = m;
    viewChanged = true;
}

void World::setCamera(const Vector4D& c) {
    camera = c;
}

void World::setMainLight(const Vector4D& light) {
    mainLight = light;
    parametersChanged = true;
}

void World::setPhong(const Vector4D& p) {
    phong = p;
    parametersChanged = true;
}

void World::setFogColor(const Vector4D& color) {
    fogColor = color;
    parametersChanged = true;
}

void World::setFogStart(float start) {
    fogStart = start;
    parametersChanged = true;
}

void World::setFogEnd(float end) {
    fogEnd = end;
    parametersChanged = true;
}

// ---------------------------------------------------------------------------------------------
// Elements

void World::addElement(IObject3D* o) {
    const std::string name = rootName + std::to_string(nameCounter);
    ++nameCounter;
    addElement(name, o);
}

void World::addElement(const std::string& name, IObject3D* o) {
    std::string unique;
    getProtectedName(name, unique);
    elements[unique] = o;
}

void World::getProtectedName(const std::string& name, std::string& result) {
    if (elements.find(name) == elements.end()) {
        result = name;
        return;
    }
    while (true) {
        std::string candidate = rootName + std::to_string(nameCounter);
        ++nameCounter;
        if (elements.find(candidate) == elements.end()) {
            result = std::move(candidate);
            return;
        }
    }
}

void World::removeElement(IObject3D* o) {
    for (auto entry = elements.begin(); entry != elements.end(); ++entry) {
        if (entry->second == o) {
            elements.erase(entry);
            return;
        }
    }
}

void World::removeRelatedElements(IObject3D* o) {
    std::list<IObject3D*> related;
    o->supplyElements(related, IObject3D::PLAIN | IObject3D::BLENDED);
    for (IObject3D* element : related) {
        if (element->elementType == IObject3D::BLENDED) {
            blendedElements.remove(element);
        } else if (element->elementType == IObject3D::PLAIN) {
            plainElements.remove(element);
        } else {
            Log() << "[ERROR] World removing element neither strictly BLENDED nor PLAIN";
        }
    }
}

void World::releaseObjects() {
    Log() << "World clean up objects";
    for (auto& [name, object] : elements) {
        Log::detail(*this) << name;
        delete object;
    }
    // The entries would dangle: a second release (or the destructor) must find nothing.
    elements.clear();
    selectedObject = nullptr;
    blendedElements.clear();
    plainElements.clear();
    blendedDrawList.clear();
}

// ---------------------------------------------------------------------------------------------
// Per frame

void World::update() {
    if (viewChanged || parametersChanged) {
        updateViewParameters();
    }
    updateObjectView();
}

void World::updateViewParameters() {
    if (!viewChanged && !parametersChanged) {
        return;
    }
    ShaderProgramManager* manager = ShaderProgramManager::getInstance();
    if (manager == nullptr) {
        return;
    }
    ShaderProgram* last = nullptr;
    for (const auto& entry : manager->getPrograms()) {
        last = &*entry.second;
        ShaderProgramBase* program = asBase(last);
        program->use();
        if (viewChanged) {
            program->updateView();
            program->setCamera(&camera);
        }
        if (parametersChanged) {
            program->setFogColor(&fogColor);
            program->setFogStart(fogStart);
            program->setFogEnd(fogEnd);
            program->setLight(&mainLight);
            program->setPhong(&phong);
            program->setMatrixProjection(&projection);
        }
    }
    if (last != nullptr) {
        manager->useProgram(last);
    }
    // viewChanged stays set: once the camera has moved, the view is resent every frame.
    parametersChanged = false;
}

void World::updateObjectView() {
    for (auto& [name, object] : elements) {
        object->changeView(view);
    }
}

bool World::shouldDraw(IObject3D* o) const {
    Vector4D toMin = o->worldLimitMin - camera;
    Vector4D toMax = o->worldLimitMax - camera;
    if (toMin.norm3D() > farDistance && toMax.norm3D() > farDistance) {
        return false;
    }
    toMin.normalize3D();
    toMax.normalize3D();
    return !(toMin.scal3D(cameraDirection) < angleSinBack && toMax.scal3D(cameraDirection) < angleSinBack);
}

void World::draw() {
    blendedDrawList.clear();
    for (auto& [name, object] : elements) {
        if (!shouldDraw(object)) {
            continue;
        }
        if (object->elementType == IObject3D::BLENDED) {
            blendedDrawList.push_back(object);
        } else {
            object->draw();
        }
    }
    drawBlended();
}

void World::drawBlended() {
    glEnable(GL_BLEND);
    for (IObject3D* object : blendedDrawList) {
        object->draw();
    }
    if (!decorationsHidden) {
        if (selectionVisible) {
            selectionMarker.draw();
        }
        if (beamVisible) {
            beam.draw();
        }
    }
    glDisable(GL_BLEND);
}

void World::drawPlain() {
    for (IObject3D* object : plainElements) {
        if (shouldDraw(object)) {
            object->draw();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Camera

void World::moveIn(float d) {
    view.translate3D(Vector4D(0.0f, 0.0f, d, 0.0f));
    Matrix4D inverse;
    if (!view.invert(inverse)) {
        Log() << "[Error] Move in World view not invertible";
        return;
    }
    camera = inverse * Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
    viewChanged = true;
}

void World::rotX(float a) {
    view.rotX(a);
    viewChanged = true;
    updateCameraDirection();
}

void World::rotY(float a) {
    view.rotY(a);
    viewChanged = true;
    updateCameraDirection();
}

void World::rotZ(float a) {
    view.rotZ(a);
    viewChanged = true;
    updateCameraDirection();
}

void World::updateCameraDirection() {
    cameraDirection = Vector4D(0.0f, 0.0f, -1.0f, 0.0f);
    Matrix4D inverse;
    if (!view.invert(inverse)) {
        Log() << "[Error] Move camera direction in World view not invertible";
        return;
    }
    cameraDirection = inverse * Vector4D(0.0f, 0.0f, -1.0f, 0.0f);
}

void World::moveToWorld(float x, float y, float z) {
    view.setPosition(0.0f, 0.0f, 0.0f);
    const Vector4D q = view * Vector4D(x, y, z, 0.0f);
    view.m[12] = -q.x;
    view.m[13] = -q.y;
    view.m[14] = -q.z;
    viewChanged = true;
    camera = Vector4D(x, y, z, 1.0f);
    updateCameraDirection();
}

void World::updateCameraFromView() {
    Matrix4D inverse;
    if (view.invert(inverse)) {
        camera = inverse * Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
        cameraDirection = inverse * Vector4D(0.0f, 0.0f, -1.0f, 0.0f);
    }
}

Vector4D World::getPosition() const {
    return view.getColumn(3);
}

// ---------------------------------------------------------------------------------------------
// Picking and selection

bool World::computePick(int x, int y, Vector4D& origin, Vector4D& direction, Vector4D& up) {
    // Without a projection there is no ray (and no division by a zero window size).
    if (viewWidth <= 0 || viewHeight <= 0) {
        return false;
    }
    const float nx = static_cast<float>(2 * x) / static_cast<float>(viewWidth) - 1.0f;
    const float ny = static_cast<float>(-2 * y) / static_cast<float>(viewHeight) + 1.0f;
    direction = Vector4D(nx / projection.m[0], ny / projection.m[5], -1.0f, 0.0f);
    origin = Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
    up = Vector4D(0.0f, 1.0f, 0.0f, 0.0f);

    Matrix4D inverse;
    if (!view.invert(inverse)) {
        Log() << "[Error] ComputePick in World view not invertible";
        return false;
    }
    origin = inverse * origin;
    direction = inverse * direction;
    up = inverse * up;
    direction.normalize3D();
    Log::detail(*this) << "Origin: " << origin << " / Direction: " << direction;
    return true;
}

IObject3D* World::pickObject(const Vector4D& origin, const Vector4D& direction, Triangle& hit) {
    std::list<IObject3D*> candidates;
    for (auto& [name, object] : elements) {
        if (object->isIntersectingBoundariesLine(origin, direction)) {
            candidates.push_back(object);
            Log::detail(*this) << "Object has been preselected: " << name;
        }
    }
    IObject3D* best = nullptr;
    float bestDistance = 0.0f;
    for (IObject3D* candidate : candidates) {
        Triangle crossed;
        if (!candidate->getIntersectingLine(origin, direction, crossed)) {
            continue;
        }
        const float distance = (crossed.getIsoBaryCenter() - origin).norm3D();
        if (best == nullptr || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
            hit = crossed;
        }
    }
    return best;
}

IObject3D* World::pickObject(int x, int y, Triangle& hit) {
    Vector4D origin;
    Vector4D direction;
    Vector4D up;
    if (!computePick(x, y, origin, direction, up)) {
        return nullptr;
    }
    return pickObject(origin, direction, hit);
}

IObject3D* World::pickObject(int x, int y) {
    Vector4D origin;
    Vector4D direction;
    Vector4D up;
    if (!computePick(x, y, origin, direction, up)) {
        selectedObject = nullptr;
        if (selectedTriangle != nullptr) {
            *selectedTriangle = *markerTriangle;
        }
        return nullptr;
    }
    IObject3D* found = pickObject(origin, direction, *markerTriangle);
    selectedObject = found;
    if (selectedTriangle != nullptr) {
        *selectedTriangle = *markerTriangle;
    }
    if (found != nullptr && !decorationsHidden) {
        selectionVisible = true;
        selectionMarker.make();
    }
    return found;
}

void World::moveSelectionBeam(int x, int y) {
    Vector4D origin;
    Vector4D direction;
    Vector4D up;
    if (!computePick(x, y, origin, direction, up)) {
        return;
    }
    const float startDistance = static_cast<float>(static_cast<double>(nearDistance) + 0.3);
    const Vector4D start = direction * startDistance - Vector4D::axisY * 0.4f + origin;
    const Vector4D end = direction * farDistance + origin;
    Cylinder cylinder(start, end, 0.05f);
    cylinder.setDivision(5);
    Shape* shape = new Shape();
    cylinder.includeShape(shape, nullptr);
    beam.setShape(shape);
    // The beam has a program only once "Laser" was found; without one it is never drawn
    // and there is nothing to upload.
    if (!decorationsHidden) {
        beam.make();
    }
    beamVisible = true;
}

void World::createSelection() {
    selectedObject = nullptr;
    delete selectedTriangle;
    selectedTriangle = new Triangle();
    markerTriangle = new Triangle();
    Shape* markerShape = new Shape();
    markerShape->addTriangle(markerTriangle);
    selectionMarker.setShape(markerShape);
    selectionMarker.setMatriceObjectOwned(new Matrix4D(Matrix4D::getI4()));
    selectionVisible = false;
    decorationsHidden = true;
}

void World::createBeam() {
    beam.setMatriceObjectOwned(new Matrix4D(Matrix4D::getI4()));
    beamVisible = false;
}

void World::releaseSelection() {
    delete selectedTriangle;
    selectedTriangle = nullptr;
}

void World::setSelection(IObject3D* o) {
    for (auto& [name, object] : elements) {
        if (object == o) {
            selectedObject = o;
            return;
        }
    }
}

void World::rotSelection(float angle) {
    if (selectionEditor != nullptr) {
        selectionEditor->rotate(selectedObject, selectedTriangle, angle);
    }
}

void World::addSelection() {
    if (selectionEditor != nullptr) {
        selectionEditor->add(selectedObject, selectedTriangle);
    }
}

void World::subtractSelection() {
    if (selectionEditor != nullptr) {
        selectionEditor->subtract(selectedObject, selectedTriangle);
    }
}

void World::deleteSelection() {
    if (selectionEditor != nullptr && selectionEditor->remove(selectedObject, selectedTriangle)) {
        selectedObject = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Persistence

bool World::saveContext(std::ostream& out) {
    view.save(out);
    phong.save(out);
    return true;
}

bool World::saveObjects(std::ostream& out) {
    out << getSizeSerializableObjects() << "\n";
    bool result = true;
    for (auto& [name, object] : elements) {
        if (!object->isSerializable()) {
            continue;
        }
        out << name << "\n";
        if (!object->save(out)) {
            result = false;
        }
    }
    return result;
}

bool World::save(std::ostream& out) {
    const bool context = saveContext(out);
    const bool objects = saveObjects(out);
    return context && objects;
}

bool World::loadContext(std::istream& in) {
    view.load(in);
    phong.load(in);
    viewChanged = true;
    updateCameraFromView();
    return !in.fail();
}

bool World::loadObjects(std::istream& in) {
    int count = 0;
    in >> count;
    if (count <= 0) {
        return true;
    }
    bool result = true;
    for (int i = 0; i < count; ++i) {
        std::string name;
        std::string className;
        in >> name >> className;
        ISerializable* created =
            isSavedClass(className) ? FactoryManager::getInstance()->createObject(className) : nullptr;
        IObject3D* object = dynamic_cast<IObject3D*>(created);
        if (object == nullptr) {
            delete created;
            Log() << "[Error] Factory creation error in World !";
            return false;
        }
        if (object->load(in)) {
            addElement(name, object);
        } else {
            result = false;
            delete object;
        }
    }
    return result;
}

bool World::load(std::istream& in) {
    loadContext(in);
    loadObjects(in);
    return true;
}

int World::getSizeSerializableObjects() const {
    int count = 0;
    for (const auto& [name, object] : elements) {
        if (object->isSerializable()) {
            ++count;
        }
    }
    return count;
}

void World::linkObjects() const {
    for (const auto& [name, object] : elements) {
        Log() << object->getInstanceClassName();
    }
}

} // namespace korvum
