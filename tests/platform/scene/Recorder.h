/*
 * Gives tests a component whose moments all pass through Note, which adds the label and the moment
 * to the list from Moments and then calls onMoment, where a test can act in the middle of a frame.
 * The list lives as long as the program, so a test has to clear it first.
 */
#pragma once
// A component that writes each moment it receives into a shared log, to assert call order.
#include <string>
#include <vector>

#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"

namespace platform::testing {

inline std::vector<std::string>& Moments() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Component {
public:
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    std::string label = "r";
    Ref<Object> other;
    int count = 0;
    std::function<void(Recorder&, const char*)> onMoment;

    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Field("other", &Recorder::other).Field("count", &Recorder::count)
            .Method("Bump", &Recorder::Bump).Method("Add", &Recorder::Add);
    }
    void Bump() { ++count; }
    void Add(int n) { count += n; }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The entry is written before the hook runs, so a moment is on record even when the hook
    // throws.
    void Note(const char* m) {
        Moments().push_back(label + "." + m);
        if (onMoment) onMoment(*this, m);
    }
};

// Later calls do nothing, so more than one fixture in a program may call this.
inline void RegisterRecorder() {
    static bool done = false;
    if (!done) Registry::Global().AddComponent<Recorder>("Recorder");
    done = true;
}

}  // namespace platform::testing
