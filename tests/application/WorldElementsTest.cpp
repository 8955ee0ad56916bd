#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "application/World.h"
#include "scene/IObject3D.h"
#include "tests/support/CoutCapture.h"

namespace {

using korvum::IObject3D;
using korvum::World;

// A scene object that reports its destruction.
class TrackedObject : public IObject3D {
public:
    explicit TrackedObject(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~TrackedObject() override {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    int* destroyed;
};

std::vector<std::string> namesOf(const World& world) {
    std::vector<std::string> names;
    for (const auto& entry : world.elements) {
        names.push_back(entry.first);
    }
    return names;
}

TEST(WorldElements, UnnamedElementsAreNumbered) {
    World world;
    auto* first = new TrackedObject();
    auto* second = new TrackedObject();
    world.addElement(first);
    world.addElement(second);
    EXPECT_EQ(world.elements.at("<RootName>0"), first);
    EXPECT_EQ(world.elements.at("<RootName>1"), second);
    EXPECT_EQ(world.nameCounter, 2);
}

TEST(WorldElements, ATakenNameIsReplacedByAGeneratedOne) {
    World world;
    auto* first = new TrackedObject();
    auto* second = new TrackedObject();
    world.addElement("rock", first);
    world.addElement("rock", second);
    EXPECT_EQ(world.elements.at("rock"), first);
    EXPECT_EQ(world.elements.at("<RootName>0"), second);
}

TEST(WorldElements, GeneratedNamesSkipNamesAlreadyTaken) {
    World world;
    auto* a = new TrackedObject();
    auto* b = new TrackedObject();
    auto* c = new TrackedObject();
    world.addElement(a);                // <RootName>0
    world.addElement("<RootName>1", b); // taken by hand
    world.addElement(c);                // <RootName>1 is taken: <RootName>2
    EXPECT_EQ(world.elements.at("<RootName>1"), b);
    EXPECT_EQ(world.elements.at("<RootName>2"), c);
    EXPECT_EQ(namesOf(world), (std::vector<std::string>{"<RootName>0", "<RootName>1", "<RootName>2"}));
}

TEST(WorldElements, RemoveElementForgetsWithoutDeleting) {
    int destroyed = 0;
    auto* object = new TrackedObject(&destroyed);
    CoutCapture capture;
    {
        World world;
        world.addElement("kept", object);
        world.removeElement(object);
        EXPECT_TRUE(world.elements.empty());
        world.removeElement(object);
    }
    EXPECT_EQ(destroyed, 0);
    delete object;
}

TEST(WorldElements, TheWorldDeletesItsObjectsOnceAndAVerboseWorldNamesThem) {
    int destroyed = 0;
    CoutCapture capture;
    {
        World world;
        world.verbose = true;
        world.addElement("b", new TrackedObject(&destroyed));
        world.addElement("a", new TrackedObject(&destroyed));
        world.releaseObjects();
        EXPECT_EQ(destroyed, 2);
        EXPECT_TRUE(world.elements.empty());
        EXPECT_EQ(capture.text(), "World clean up objects\na\nb\n");
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(WorldElements, RemoveRelatedElementsReportsUnknownCategories) {
    World world;
    TrackedObject plain;
    TrackedObject blended;
    blended.elementType = IObject3D::BLENDED;
    TrackedObject both;
    both.elementType = IObject3D::PLAIN | IObject3D::BLENDED;
    world.plainElements = {&plain, &blended, &plain};
    world.blendedElements = {&blended};

    world.removeRelatedElements(&plain);
    world.removeRelatedElements(&blended);
    // Only the list of the object's own category is cleaned: the blended object filed as
    // plain stays there.
    EXPECT_EQ(world.plainElements, (std::list<IObject3D*>{&blended}));
    EXPECT_TRUE(world.blendedElements.empty());

    CoutCapture capture;
    world.removeRelatedElements(&both);
    EXPECT_EQ(capture.text(), "[ERROR] World removing element neither strictly BLENDED nor PLAIN\n");
}

TEST(WorldElements, SetSelectionAcceptsOnlyElementsOfTheWorld) {
    World world;
    auto* inside = new TrackedObject();
    world.addElement(inside);
    TrackedObject outside;
    world.setSelection(inside);
    EXPECT_EQ(world.selectedObject, inside);
    world.setSelection(&outside);
    EXPECT_EQ(world.selectedObject, inside);
}

TEST(WorldElements, SelectionCommandsWithoutEditorDoNothing) {
    World world;
    auto* inside = new TrackedObject();
    world.addElement(inside);
    world.setSelection(inside);
    world.rotSelection(0.3f);
    world.addSelection();
    world.subtractSelection();
    world.deleteSelection();
    EXPECT_EQ(world.selectedObject, inside);
    EXPECT_EQ(world.elements.size(), 1u);
}

} // namespace
