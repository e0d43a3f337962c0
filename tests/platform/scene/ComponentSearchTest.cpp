// Component searches answer by type whatever was asked before: each concrete class is told apart
// per asked-for type, bases and interfaces included, and switched-off objects below are skipped.
#include <gtest/gtest.h>

#include <utility>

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

// Far more concrete classes than the searches remember: every one is still told apart, the
// remembered ones and the ones cast each time alike, whatever order they are met in.
struct Odd : Component {};
template <int N>
struct Numbered : std::conditional_t<N % 2 == 1, Odd, Component> {};

template <int... N>
void AddNumbered(std::vector<SceneObject*>& objects, std::integer_sequence<int, N...>) {
    // A list, not a fold: a fold of this many terms is past clang's nesting limit.
    const int each[] = {(objects[N]->template AddComponent<Numbered<N>>(), 0)...};
    (void)each;
}
// Each object holds its own class only: asked for its class, the next one's, and the base.
template <int N>
void ExpectNumbered(const std::vector<SceneObject*>& objects) {
    EXPECT_NE(objects[N]->template GetComponent<Numbered<N>>(), nullptr) << N;
    EXPECT_EQ(objects[(N + 1) % objects.size()]->template GetComponent<Numbered<N>>(), nullptr) << N;
    EXPECT_EQ(objects[N]->template GetComponent<Odd>() != nullptr, N % 2 == 1) << N;
}
template <int... N>
void ExpectNumbered(const std::vector<SceneObject*>& objects, std::integer_sequence<int, N...>) {
    const int each[] = {(ExpectNumbered<N>(objects), 0)...};
    (void)each;
}

TEST(ComponentSearch, ManyClassesAreEachToldApart) {
    constexpr int kClasses = 300;  // past any room a search keeps
    using All = std::make_integer_sequence<int, kClasses>;
    Scene scene;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < kClasses; ++i) objects.push_back(scene.CreateObject("n" + std::to_string(i)));
    AddNumbered(objects, All{});
    // The base is asked for first from the last object down, then in turns with the classes.
    for (int i = kClasses - 1; i >= 0; --i) EXPECT_EQ(objects[static_cast<std::size_t>(i)]->GetComponent<Odd>() != nullptr, i % 2 == 1) << i;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ExpectNumbered(objects, All{});
    }
    EXPECT_EQ(scene.FindObjectsOfType<Odd>().size(), static_cast<std::size_t>(kClasses / 2));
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
