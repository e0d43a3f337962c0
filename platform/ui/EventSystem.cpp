#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// Whether the graphic can catch pointers at p: it and every object above it switched on and
// staying, the graphic itself enabled, a raycast target, its rectangle holding p.
bool Catches(const Graphic& g, Vector2 p) {
    if (g.isDestroying() || !g.enabled() || !g.IsRaycastable()) return false;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf() || t->gameObject().isDestroying()) return false;
    return RectLayout::ScreenRectOf(g.gameObject()).Contains(p);
}

// The graphic's place in the scene's tree order: the child indices from its root down (an
// object comes before everything below it), then its place among its object's components.
struct TreePlace {
    std::vector<std::size_t> path;
    std::size_t component = 0;
    bool operator<(const TreePlace& o) const {
        return path != o.path ? path < o.path : component < o.component;
    }
};

void PlaceOf(const Scene& scene, const Graphic& g, TreePlace& out) {
    out.path.clear();
    const auto& own = g.gameObject().components();
    for (std::size_t i = 0; i < own.size(); ++i)
        if (own[i].get() == &g) out.component = i;
    const Transform* t = &g.transform();
    for (; t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        out.path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    const auto& roots = scene.roots();
    out.path.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), t) - roots.begin()));
    std::reverse(out.path.begin(), out.path.end());
}

// The control that handles pointers for a graphic: the first live one at or above it.
Selectable* HandlerFor(const Graphic* g) {
    if (!g) return nullptr;
    for (const Transform* t = &g->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Main() {
    static EventSystem main;
    return main;
}

void EventSystem::Attach() {
    if (attached_) return;
    attached_ = true;
    Touch::OnFingerDown.Subscribe(this, &EventSystem::FingerDown);
    Touch::OnFingerUpdate.Subscribe(this, &EventSystem::FingerUpdate);
    Touch::OnFingerUp.Subscribe(this, &EventSystem::FingerUp);
    Touch::SetOverGuiQuery([this](Vector2 p) { return IsOverUI(p); });
}

void EventSystem::Detach() {
    if (!attached_) return;
    attached_ = false;
    Touch::OnFingerDown.Unsubscribe(this, &EventSystem::FingerDown);
    Touch::OnFingerUpdate.Unsubscribe(this, &EventSystem::FingerUpdate);
    Touch::OnFingerUp.Unsubscribe(this, &EventSystem::FingerUp);
    Touch::SetOverGuiQuery(nullptr);
}

Graphic* EventSystem::RaycastTop(const Scene& scene, Vector2 p) {
    // From the list of graphics, not a walk of the scene (a level holds thousands of objects and
    // a handful of graphics): of those that catch p, the last in tree order is on top.
    static TreePlace place, topPlace;  // room kept between pointer events
    Graphic* top = nullptr;
    for (Graphic* g : Graphic::All()) {
        if (&g->gameObject().scene() != &scene || !Catches(*g, p)) continue;
        PlaceOf(scene, *g, place);
        if (!top || topPlace < place) {
            top = g;
            std::swap(topPlace, place);
        }
    }
    return top;
}

Graphic* EventSystem::RaycastTop(Vector2 p) const {
    const Scene* scene = Scene::Active();
    return scene ? RaycastTop(*scene, p) : nullptr;
}

void EventSystem::PointerDown(int pointerId, Vector2 p) {
    Press press;
    press.data.pointerId = pointerId;
    press.data.position = press.data.pressPosition = p;
    press.target = Ref<Selectable>(HandlerFor(RaycastTop(p)));
    Selectable* target = press.target.get();
    press.held = true;
    Press& stored = presses_[pointerId] = press;
    if (target) target->OnPointerDown(stored.data);
}

const EventSystem::Press* EventSystem::Held(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() || !it->second.held ? nullptr : &it->second;
}

void EventSystem::PointerMove(int pointerId, Vector2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.held) return;
    Press& press = it->second;
    if (p == press.data.position) return;
    press.data.delta = p - press.data.position;
    press.data.position = p;
    if (Selectable* target = press.target.get()) target->OnDrag(press.data);
}

void EventSystem::PointerUp(int pointerId, Vector2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.held) return;
    Press press = it->second;  // handlers may press again with the same id
    it->second.held = false;
    it->second.target = nullptr;
    press.data.delta = p - press.data.position;
    press.data.position = p;
    Selectable* target = press.target.get();
    if (!target) return;
    target->OnPointerUp(press.data);
    // The release must land on the control that took the press (which may have gone meanwhile).
    if (press.target && HandlerFor(RaycastTop(p)) == press.target.get()) press.target->OnPointerClick(press.data);
}

Selectable* EventSystem::PressedBy(int pointerId) const {
    const Press* press = Held(pointerId);
    return press ? press->target.get() : nullptr;
}

void EventSystem::Click(Button& button) {
    PointerEventData data;
    data.pointerId = kScriptedPointer;
    data.position = data.pressPosition = RectLayout::ScreenRectOf(button.gameObject()).center();
    Ref<Button> alive(&button);
    button.OnPointerDown(data);
    if (alive) button.OnPointerUp(data);
    if (alive) button.OnPointerClick(data);
}

void EventSystem::FingerDown(const Finger& f) { PointerDown(f.index, f.screenPosition); }

void EventSystem::FingerUpdate(const Finger& f) {
    if (f.set) PointerMove(f.index, f.screenPosition);
}

void EventSystem::FingerUp(const Finger& f) { PointerUp(f.index, f.screenPosition); }

}  // namespace platform
