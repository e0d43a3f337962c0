/*
 * Turns finger events into presses, drags, releases and clicks on UI controls by hit testing the
 * active scene. A down event finds the topmost graphic, climbs from it to a control and stores
 * that control in presses_ under the pointer id. Later moves and the release go to the stored
 * control, wherever the finger is by then; only the release searches the scene again, to decide
 * whether it is also a click. Targets are held through Ref, because a control can disappear
 * between two events or inside a handler.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// A hit overwrites `top` and the walk goes on, so the last hit in drawing order wins and `top`
// keeps its value when nothing is hit. An inactive or dying object ends the walk for its whole
// subtree.
void Walk(const SceneObject& obj, Vector2 p, Graphic*& top) {
    if (!obj.activeSelf() || obj.isDestroying()) return;
    for (const auto& c : obj.components()) {  // no list built per object: this visits the whole scene
        Graphic* g = ComponentCast<Graphic>(c.get());
        // The rectangle test comes last because ScreenRectOf climbs the object's parents again on
        // each call.
        if (g && !c->isDestroying() && g->enabled() && g->IsRaycastable() && RectLayout::ScreenRectOf(obj).Contains(p))
            top = g;
    }
    for (const Transform* child : obj.transform().children()) Walk(child->gameObject(), p, top);
}

// Whether the walk above reaches `g` and takes it for a point: every object from the scene's
// root down to its own active and not being destroyed, the graphic live and hit.
bool Catches(const Graphic& g, const Scene& scene, Vector2 p) {
    // Graphic::All() also lists graphics that belong to no object, so attached() has to be checked
    // before gameObject() is used.
    if (!g.attached() || g.isDestroying() || !g.enabled() || !g.IsRaycastable()) return false;
    const SceneObject& obj = g.gameObject();
    if (&obj.scene() != &scene) return false;
    const Transform* root = &obj.transform();
    // The loop leaves `root` at the topmost ancestor, which the search at the end needs.
    for (const Transform* t = root; t; t = t->parent()) {
        const SceneObject& o = t->gameObject();
        if (!o.activeSelf() || o.isDestroying()) return false;
        root = t;
    }
    // The point first: most graphics are elsewhere on the screen, and the scene has many roots.
    if (!RectLayout::ScreenRectOf(obj).Contains(p)) return false;
    const std::vector<Transform*>& roots = scene.roots();
    // Walk starts only from the scene's roots, so a graphic whose topmost ancestor is not among
    // them must not count here either.
    return std::find(roots.begin(), roots.end(), root) != roots.end();
}

// The control that handles pointers for a graphic: the first live one at or above it.
Selectable* HandlerFor(const Graphic* g) {
    // A disabled control is passed over and the climb goes on, but one that merely has
    // interactable = false is still returned and so takes the pointer. An Image on a child of a
    // Button leads to that Button; a graphic with no control above it gives nullptr, and the press
    // then reaches nobody.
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
    // The query captures `this`, so an attached event system must stay alive until Detach removes
    // it.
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
    Graphic* top = nullptr;
    for (const Transform* root : scene.roots()) Walk(root->gameObject(), p, top);
    return top;
}

Graphic* EventSystem::RaycastTop(Vector2 p) const {
    const Scene* scene = Scene::Active();
    return scene ? RaycastTop(*scene, p) : nullptr;
}

// One hit is enough, so the order of the list does not matter here as it does for RaycastTop.
bool EventSystem::IsOverUI(const Scene& scene, Vector2 p) {
    for (const Graphic* g : Graphic::All())
        if (Catches(*g, scene, p)) return true;
    return false;
}

bool EventSystem::IsOverUI(Vector2 p) const {
    const Scene* scene = Scene::Active();
    return scene && IsOverUI(*scene, p);
}

void EventSystem::PointerDown(int pointerId, Vector2 p) {
    Press press;
    press.data.pointerId = pointerId;
    press.data.position = press.data.pressPosition = p;
    press.target = Ref<Selectable>(HandlerFor(RaycastTop(p)));
    Selectable* target = press.target.get();
    press.held = true;
    // The entry is stored even without a target, so the pointer counts as held. The reference
    // stays good while the handler runs: std::map does not move entries when others are added, and
    // Reset overwrites them without erasing.
    Press& stored = presses_[pointerId] = press;
    if (target) target->OnPointerDown(stored.data);
}

// An id never seen and a lifted pointer both give nullptr.
const EventSystem::Press* EventSystem::Held(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() || !it->second.held ? nullptr : &it->second;
}

void EventSystem::PointerMove(int pointerId, Vector2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.held) return;
    Press& press = it->second;
    // A resting finger sends no OnDrag.
    if (p == press.data.position) return;
    // The delta needs the old position, so it is taken before the position is replaced: from (100,
    // 200) to (110, 195) it is (10, -5).
    press.data.delta = p - press.data.position;
    press.data.position = p;
    if (Selectable* target = press.target.get()) target->OnDrag(press.data);
}

void EventSystem::PointerUp(int pointerId, Vector2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.held) return;
    Press press = it->second;  // handlers may press again with the same id
    // The entry is lifted before any handler runs, so PressedBy no longer reports this press from
    // inside OnPointerUp or OnPointerClick.
    it->second.held = false;
    it->second.target = nullptr;
    press.data.delta = p - press.data.position;
    press.data.position = p;
    Selectable* target = press.target.get();
    if (!target) return;
    // This runs before the click search, so a handler that hides or moves the control here can
    // turn the click into a plain release.
    target->OnPointerUp(press.data);
    // The release must land on the control that took the press (which may have gone meanwhile).
    if (press.target && HandlerFor(RaycastTop(p)) == press.target.get()) press.target->OnPointerClick(press.data);
}

Selectable* EventSystem::PressedBy(int pointerId) const {
    const Press* press = Held(pointerId);
    return press ? press->target.get() : nullptr;
}

// The press never enters presses_, so PressedBy does not report it. Interactability is not checked
// here; that is left to the button's own handlers.
void EventSystem::Click(Button& button) {
    PointerEventData data;
    data.pointerId = kScriptedPointer;
    data.position = data.pressPosition = RectLayout::ScreenRectOf(button.gameObject()).center();
    // Either of the first two handlers may destroy the button, hence the check before each later
    // call.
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
