#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "scene/Compound3D.h"
#include "scene/IHandler3D.h"
#include "scene/IObject3D.h"
#include "scene/Joint3D.h"
#include "scene/Observer3D.h"
#include "tests/support/CoutCapture.h"

using korvum::Compound3D;
using korvum::IHandler3D;
using korvum::IObject3D;
using korvum::Joint3D;

namespace {

Matrix4D translation(float x, float y, float z) {
    Matrix4D m;
    m.setI4();
    m.setPosition(x, y, z);
    return m;
}

// A scene object whose geometry is only a lowest point; records the transforms it gets.
class Probe : public IObject3D {
public:
    explicit Probe(Vector4D lowest, bool* destroyed = nullptr) : lowest(lowest), destroyed(destroyed) {}
    ~Probe() override {
        if (destroyed) {
            *destroyed = true;
        }
    }
    bool getMinPointY(Vector4D& point) const override {
        point = lowest;
        return true;
    }
    void transform(const Matrix4D& m) override { transforms.push_back(m); }
    bool reduceDetail(float) override {
        ++reductions;
        return reducible;
    }

    Vector4D lowest;
    bool* destroyed;
    std::vector<Matrix4D> transforms;
    int reductions = 0;
    bool reducible = true;
};

// A representative that counts its draws and is made or not as the test says.
class DrawProbe : public IObject3D {
public:
    explicit DrawProbe(bool isReady) { made = isReady; }
    void draw() override { ++draws; }
    int draws = 0;
};

} // namespace

TEST(IObject3DTest, BoundingShapeHasEightTrianglesAfterEveryRebuild) {
    IObject3D object;
    const Vector4D down(0.0f, -1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(object.isIntersectingBoundariesLine(Vector4D(0.5f, 5.0f, 0.5f, 1.0f), down));
    EXPECT_EQ(object.getBoundingShape().getTriangleCount(), 8u);
    EXPECT_FALSE(object.isMatrixChanged());

    *object.getMatrixObjectChange() = translation(10.0f, 0.0f, 0.0f);
    object.changeMatrixObject();
    EXPECT_TRUE(object.isMatrixChanged());
    EXPECT_FALSE(object.isIntersectingBoundariesLine(Vector4D(0.5f, 5.0f, 0.5f, 1.0f), down));
    EXPECT_TRUE(object.isIntersectingBoundariesLine(Vector4D(10.5f, 5.0f, 0.5f, 1.0f), down));
    EXPECT_EQ(object.getBoundingShape().getTriangleCount(), 8u);
    EXPECT_EQ(object.worldLimitMin, Vector4D(10.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(object.worldLimitMax, Vector4D(11.0f, 1.0f, 1.0f, 1.0f));
}

TEST(IObject3DTest, HorizontalLinesCrossTheDiagonalPlanes) {
    IObject3D object;
    object.limitMin = Vector4D(-1.0f, -1.0f, -1.0f, 1.0f);
    object.limitMax = Vector4D(1.0f, 1.0f, 1.0f, 1.0f);
    object.changeMatrixObject();
    struct Case {
        Vector4D origin, direction;
        bool crossed;
    };
    const Case cases[] = {
        {{-5.0f, 0.0f, 0.2f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, true},
        {{0.3f, 0.5f, -5.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, true},
        {{-5.0f, 0.0f, -5.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f}, true},
        {{-5.0f, 3.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, false},
        {{-5.0f, 0.0f, 4.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object.isIntersectingBoundariesLine(c.origin, c.direction), c.crossed)
            << c.origin << " along " << c.direction;
    }
}

TEST(IObject3DTest, LinkedMatricesOutliveTheObjectAndOwnedOnesDoNot) {
    Matrix4D shared = translation(1.0f, 2.0f, 3.0f);
    {
        IObject3D object;
        object.setMatriceObjectLinked(&shared);
        EXPECT_FALSE(object.isMatrixObjectOwned());
        EXPECT_EQ(object.worldLimitMin, Vector4D(1.0f, 2.0f, 3.0f, 1.0f));
        // Replacing a linked matrix leaves it alone; the owned one is freed with the object
        // (the address-sanitizer build reports either fault).
        object.setMatriceObjectOwned(new Matrix4D(translation(4.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(object.isMatrixObjectOwned());
        object.setMatriceObjectOwned(new Matrix4D(translation(5.0f, 0.0f, 0.0f)));
        object.setMatriceObjectLinked(&shared);
    }
    EXPECT_EQ(shared.getPosition(), Vector4D(1.0f, 2.0f, 3.0f, 1.0f));

    IObject3D copied;
    copied.setMatriceObjectLinked(&shared);
    IObject3D copy(copied);
    EXPECT_TRUE(copy.isMatrixObjectOwned());
    EXPECT_NE(copy.getMatrixObject(), &shared);
    EXPECT_EQ(copy.getMatrixObject()->getPosition(), shared.getPosition());
}

TEST(IObject3DTest, SuppliesItselfForMatchingDrawCategories) {
    IObject3D plain;
    IObject3D blended;
    blended.elementType = IObject3D::BLENDED;
    std::list<IObject3D*> both;
    plain.supplyElements(both, 3);
    blended.supplyElements(both, 3);
    EXPECT_EQ(both, (std::list<IObject3D*>{&plain, &blended}));
    std::list<IObject3D*> plainOnly;
    plain.supplyElements(plainOnly, IObject3D::PLAIN);
    blended.supplyElements(plainOnly, IObject3D::PLAIN);
    EXPECT_EQ(plainOnly, (std::list<IObject3D*>{&plain}));
}

TEST(IObject3DTest, RestsOnItsLowestPoint) {
    Probe probe(Vector4D(2.0f, -3.0f, 4.0f, 1.0f));
    probe.setToMinPointY();
    ASSERT_EQ(probe.transforms.size(), 1u);
    EXPECT_EQ(probe.transforms[0].getPosition(), Vector4D(-2.0f, 3.0f, -4.0f, 1.0f));

    // Without geometry the translation is zero.
    struct Plain : IObject3D {
        void transform(const Matrix4D& m) override { moved = m.getPosition(); }
        Vector4D moved{9.0f, 9.0f, 9.0f, 9.0f};
    } plain;
    plain.setToMinPointY();
    EXPECT_EQ(plain.moved, Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(IObject3DTest, SavesAndLoadsTypeAndMatrix) {
    IObject3D saved;
    saved.elementType = IObject3D::BLENDED;
    *saved.getMatrixObjectChange() = translation(1.5f, -2.0f, 3.0f);
    std::stringstream stream;
    ASSERT_TRUE(saved.save(stream));
    std::string className;
    stream >> className;
    EXPECT_EQ(className, "IObject3D");
    IObject3D loaded;
    ASSERT_TRUE(loaded.load(stream));
    EXPECT_EQ(loaded.elementType, IObject3D::BLENDED);
    EXPECT_EQ(loaded.getMatrixObject()->getPosition(), Vector4D(1.5f, -2.0f, 3.0f, 1.0f));
}

TEST(Observer3DTest, MatrixEventsRecomputeTheOwnersWorldLimits) {
    IObject3D object;
    korvum::Observer3D* observer = object.getObserver();
    EXPECT_EQ(object.getObserver(), observer);
    *object.getMatrixObjectChange() = translation(3.0f, 0.0f, 0.0f);
    observer->onNotify(&object, 1);
    EXPECT_EQ(object.worldLimitMin, Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
    observer->onNotify(&object, 2);
    EXPECT_EQ(object.worldLimitMin, Vector4D(3.0f, 0.0f, 0.0f, 1.0f));
    *object.getMatrixObjectChange() = translation(7.0f, 0.0f, 0.0f);
    observer->onNotify(&object, 4);
    EXPECT_EQ(object.worldLimitMin, Vector4D(7.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Compound3DTest, AutomaticJointNamesSortAsText) {
    Compound3D compound;
    for (int i = 0; i < 11; ++i) {
        compound.addJoinedComponent(new IObject3D());
    }
    std::vector<std::string> names;
    for (const auto& entry : compound.getJoints()) {
        names.push_back(entry.first);
    }
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"<Base>0", "<Base>1", "<Base>10", "<Base>2"}));
}

TEST(Compound3DTest, PlacesPartsAtCompoundTimesJointMatrix) {
    Compound3D compound;
    auto* part = new IObject3D();
    compound.addJoinedComponent(part, "arm");
    Joint3D* joint = compound.getJoints().at("arm");
    *joint->getMatrixObjectChange() = translation(0.0f, 2.0f, 0.0f);
    *compound.getMatrixObjectChange() = translation(5.0f, 0.0f, 0.0f);
    compound.changeMatrixObject();
    EXPECT_EQ(part->getMatrixObject()->getPosition(), Vector4D(5.0f, 2.0f, 0.0f, 1.0f));

    compound.updateLimits();
    EXPECT_EQ(compound.limitMin, Vector4D(0.0f, 2.0f, 0.0f, 1.0f));
    EXPECT_EQ(compound.limitMax, Vector4D(1.0f, 3.0f, 1.0f, 1.0f));
    EXPECT_EQ(compound.worldLimitMin, Vector4D(5.0f, 2.0f, 0.0f, 1.0f));
}

TEST(Compound3DTest, ReducesEveryPartEvenAfterAFailure) {
    Compound3D compound;
    auto* first = new Probe(Vector4D());
    auto* second = new Probe(Vector4D());
    auto* third = new Probe(Vector4D());
    second->reducible = false;
    compound.addJoinedComponent(first);
    compound.addJoinedComponent(second);
    compound.addJoinedComponent(third);
    EXPECT_FALSE(compound.reduceDetail(0.5f));
    EXPECT_EQ(first->reductions, 1);
    EXPECT_EQ(second->reductions, 1);
    EXPECT_EQ(third->reductions, 1);
    EXPECT_TRUE(Compound3D().reduceDetail(0.5f));
}

TEST(Compound3DTest, LowestPointIsTheLowestOfItsParts) {
    Compound3D compound;
    compound.addJoinedComponent(new Probe(Vector4D(1.0f, 2.0f, 0.0f, 1.0f)));
    compound.addJoinedComponent(new Probe(Vector4D(4.0f, -1.0f, 0.0f, 1.0f)));
    compound.addJoinedComponent(new Probe(Vector4D(5.0f, -1.0f, 0.0f, 1.0f)));
    Vector4D lowest;
    ASSERT_TRUE(compound.getMinPointY(lowest));
    EXPECT_EQ(lowest, Vector4D(4.0f, -1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Compound3D().getMinPointY(lowest));
}

TEST(Compound3DTest, APartReplacedUnderItsNameLivesUntilTheCompoundIsReleased) {
    bool destroyed = false;
    {
        Compound3D compound;
        compound.addJoinedComponent(new Probe(Vector4D(), &destroyed), "part");
        compound.addJoinedComponent(new Probe(Vector4D()), "part");
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(compound.getJoints().size(), 1u);
    }
    EXPECT_TRUE(destroyed);
}

TEST(IHandler3DTest, RefusesLevelsOutsideZeroToThree) {
    IHandler3D handler;
    auto* level0 = new IObject3D();
    auto* level1 = new IObject3D();
    handler.setRepresentative(0, level0);
    handler.setRepresentative(1, level1);
    EXPECT_EQ(handler.getCurrent(), level0);
    {
        CoutCapture capture;
        handler.setRepresentative(5, level0);
        handler.setRepresentative(-1, level0);
        EXPECT_EQ(capture.text(), "[ERROR] representative lod of IHandler3D over range\n"
                                  "[ERROR] representative lod of IHandler3D under range\n");
        EXPECT_FALSE(handler.setLOD(4));
        EXPECT_FALSE(handler.setLOD(-2));
    }
    EXPECT_EQ(handler.getLOD(), 0);
    EXPECT_EQ(handler.getRepresentative(7), nullptr);

    *handler.getMatrixObjectChange() = translation(2.0f, 0.0f, 0.0f);
    EXPECT_TRUE(handler.setLOD(1));
    EXPECT_EQ(handler.getCurrent(), level1);
    EXPECT_EQ(level1->getMatrixObject()->getPosition(), Vector4D(2.0f, 0.0f, 0.0f, 1.0f));
    // The same representative in two slots is freed once.
    handler.setRepresentative(2, level1);
}

TEST(IHandler3DTest, DrawsOnlyTheRepresentativeOfItsLevelWhereTheHandlerStands) {
    DrawProbe levels[4] = {DrawProbe(true), DrawProbe(false), DrawProbe(true), DrawProbe(true)};
    {
        IHandler3D handler;
        handler.ownsRepresentatives = false;
        for (int16_t level = 0; level < 4; ++level) {
            handler.setRepresentative(level, &levels[level]);
        }
        *handler.getMatrixObjectChange() = translation(0.0f, 3.0f, 0.0f);
        handler.changeMatrixObject();
        for (int16_t level : {2, 1, 3, 0, 2}) {
            ASSERT_TRUE(handler.setLOD(level));
            handler.draw();
            EXPECT_EQ(handler.isMade(), levels[level].isMade()) << level;
            EXPECT_EQ(levels[level].getMatrixObject()->getPosition(), Vector4D(0.0f, 3.0f, 0.0f, 1.0f))
                << level;
        }
        EXPECT_EQ(levels[0].draws, 1);
        EXPECT_EQ(levels[1].draws, 1);
        EXPECT_EQ(levels[2].draws, 2);
        EXPECT_EQ(levels[3].draws, 1);

        // Moved, the handler places the representative it shows; hidden, it draws none.
        *handler.getMatrixObjectChange() = translation(5.0f, 0.0f, 0.0f);
        handler.changeMatrixObject();
        EXPECT_EQ(levels[2].getMatrixObject()->getPosition(), Vector4D(5.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(levels[1].getMatrixObject()->getPosition(), Vector4D(0.0f, 3.0f, 0.0f, 1.0f));
        handler.visible = false;
        handler.draw();
        EXPECT_EQ(levels[2].draws, 2);
    }
    // A handler that does not own its representatives leaves them alive.
    EXPECT_EQ(levels[3].draws, 1);
}
