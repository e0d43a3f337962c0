// Component searches answer by type whatever was asked before: each concrete class is told apart
// per asked-for type, bases and interfaces included, and switched-off objects below are skipped.
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Loud {  // an interface beside the component base
    virtual ~Loud() = default;
    virtual int volume() const = 0;
};
struct Horn : Component, Loud {
    int volume() const override { return 7; }
};

TEST(ComponentSearch, EveryAskedTypeFindsItsOwnComponents) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    auto* round = o->AddComponent<Round>();
    auto* square = o->AddComponent<Square>();
    auto* horn = o->AddComponent<Horn>();
    // Asked in turns, so that what one search learnt is there for the next.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o->GetComponent<Shape>(), round);
        EXPECT_EQ(o->GetComponent<Square>(), square);
        EXPECT_EQ(o->GetComponent<Round>(), round);
        EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{round, square}));
        Loud* loud = o->GetComponent<Loud>();
        ASSERT_EQ(loud, static_cast<Loud*>(horn));
        EXPECT_EQ(loud->volume(), 7);
        EXPECT_EQ(o->GetComponent<Transform>(), &o->transform());
    }
}

TEST(ComponentSearch, ChildrenBelowASwitchedOffObjectAreSkipped) {
    Scene scene;
    SceneObject* top = scene.CreateObject("top");
    SceneObject* off = scene.CreateObject("off", &top->transform());
    SceneObject* below = scene.CreateObject("below", &off->transform());
    SceneObject* on = scene.CreateObject("on", &top->transform());
    auto* hidden = below->AddComponent<Round>();
    auto* shown = on->AddComponent<Round>();
    off->SetActive(false);
    EXPECT_EQ(top->GetComponentInChildren<Round>(), shown);
    EXPECT_EQ(top->GetComponentsInChildren<Round>(), (std::vector<Round*>{shown}));
    EXPECT_EQ(top->GetComponentsInChildren<Round>(true), (std::vector<Round*>{hidden, shown}));
    EXPECT_EQ(below->GetComponentInChildren<Round>(), nullptr);  // its ancestor is off
    EXPECT_EQ(scene.FindObjectsOfType<Round>(), (std::vector<Round*>{shown}));
}

}  // namespace
