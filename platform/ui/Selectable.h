#pragma once
// The base of UI controls that take pointer presses (Button, Slider). The event system calls the
// pointer moments on the control found at or above the graphic under the finger; each control
// checks IsInteractable() itself, so a disabled control still swallows the pointer.
#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

class Selectable : public Component {
public:
    Selectable();
    ~Selectable() override;
    Selectable(const Selectable&) = delete;
    Selectable& operator=(const Selectable&) = delete;

    // Every control that exists, in any scene, attached or not (the UI renderer's tints and sliders).
    static const std::vector<Selectable*>& All();

    // How the control shows its state: not at all, or by tinting its target graphic.
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic the tint applies to; the Graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Between an accepted pointer down and its pointer up.
    bool isPressed() const { return pressed_; }
    // The colour the renderer multiplies into the target graphic: white with Transition::None.
    Color tintColor() const;

    // Pointer moments, called by the event system in the order down, drag*, up, click.
    virtual void OnPointerDown(PointerEventData& eventData);
    virtual void OnPointerUp(PointerEventData& eventData);
    virtual void OnPointerClick(PointerEventData& eventData) {}
    virtual void OnDrag(PointerEventData& eventData) {}

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    // Creation step: finds the target graphic. Controls that override it call the base.
    void Awake() override;

private:
    bool pressed_ = false;
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr const char* names[] = {"None", "ColorTint"};
};

}  // namespace platform
