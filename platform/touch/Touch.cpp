#include "platform/touch/Touch.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {

constexpr float kReferenceShortSide = 1080.0f;

struct InputEvent {
    enum Kind { Press, Move, Release } kind;
    Vector2 position;
};

// A finger's input since the frame: a queue in a vector, read from `head` and emptied once
// read through, so pressing and lifting again and again reuses the same room.
struct RawFinger {
    bool held = false;                  // the input's state now, as the calls left it
    std::vector<InputEvent> pending;    // not yet applied to the finger record, from `head`
    std::size_t head = 0;
    bool empty() const { return head == pending.size(); }
    void push(InputEvent e) { pending.push_back(e); }
    InputEvent pop() {
        InputEvent e = pending[head++];
        if (head == pending.size()) {
            pending.clear();
            head = 0;
        }
        return e;
    }
};

struct State {
    Vector2 screenSize{1080, 1920};
    Touch::OverGuiQuery overGui;
    std::map<int, RawFinger> raw;     // ordered by index; kept once made (a handful of indices)
    std::vector<Finger> fingers;      // ordered by index
    std::vector<Finger> raised;       // the copy of this frame's records the handlers hear
    bool raising = false;
};

State& S() {
    static State s;
    return s;
}

Finger* Tracked(int index) {
    for (Finger& f : S().fingers)
        if (f.index == index) return &f;
    return nullptr;
}

// Applies the finger's pending input in order until its touching state changes once.
void Replay(Finger& f, RawFinger& raw) {
    while (!raw.empty()) {
        InputEvent e = raw.pop();
        bool changed = false;
        switch (e.kind) {
            case InputEvent::Press:
                if (!f.set) {
                    f.set = true;
                    changed = true;
                }
                f.screenPosition = e.position;
                break;
            case InputEvent::Move:
                if (f.set) f.screenPosition = e.position;
                break;
            case InputEvent::Release:
                if (f.set) {
                    f.set = false;
                    changed = true;
                }
                break;
        }
        if (changed) return;
    }
}

}  // namespace

void Touch::SetScreenSize(int width, int height) {
    S().screenSize = Vector2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
}

Vector2 Touch::ScreenSize() { return S().screenSize; }

float Touch::ScalingFactor() {
    return std::min(S().screenSize.x, S().screenSize.y) / kReferenceShortSide;
}

void Touch::SetOverGuiQuery(OverGuiQuery query) { S().overGui = std::move(query); }

void Touch::Press(int index, Vector2 screenPos) {
    RawFinger& raw = S().raw[index];
    raw.push({raw.held ? InputEvent::Move : InputEvent::Press, screenPos});
    raw.held = true;
}

void Touch::Move(int index, Vector2 screenPos) {
    auto it = S().raw.find(index);
    if (it == S().raw.end() || !it->second.held) return;
    it->second.push({InputEvent::Move, screenPos});
}

void Touch::Release(int index) {
    auto it = S().raw.find(index);
    if (it == S().raw.end() || !it->second.held) return;
    it->second.push({InputEvent::Release, {}});
    it->second.held = false;
}

bool Touch::IsHeld(int index) {
    auto it = S().raw.find(index);
    return it != S().raw.end() && it->second.held;
}

void Touch::Update() {
    State& s = S();
    // Fingers whose lift was reported last frame are done.
    std::erase_if(s.fingers, [](const Finger& f) { return !f.set; });

    for (auto& [index, raw] : s.raw) {
        Finger* f = Tracked(index);
        if (!f) {
            if (raw.empty()) continue;
            Finger fresh;
            fresh.index = index;
            // Captured through a plain name: clang before 16 cannot capture a structured binding.
            auto at = std::find_if(s.fingers.begin(), s.fingers.end(), [at = fresh.index](const Finger& o) { return o.index > at; });
            f = &*s.fingers.insert(at, fresh);
        }
        f->lastSet = f->set;
        f->lastScreenPosition = f->screenPosition;
        Replay(*f, raw);
        if (f->Down()) {
            f->lastScreenPosition = f->screenPosition;  // no movement in the first frame
            f->startScreenPosition = f->screenPosition;
            f->age = 0;
        } else if (f->set) {
            ++f->age;
        }
    }
    // A finger that never came down (its input was only moves) is not reported.
    std::erase_if(s.fingers, [](const Finger& f) { return !f.set && !f.lastSet; });

    for (Finger& f : s.fingers) {
        f.isOverGui = s.overGui ? s.overGui(f.screenPosition) : false;
        if (f.Down()) f.startedOverGui = f.isOverGui;
    }

    // Handlers may record input or reset the library; they read this frame's records from a copy
    // (kept from frame to frame; a handler that updates the library again gets one of its own).
    std::vector<Finger> nested;
    std::vector<Finger>& frame = s.raising ? nested : s.raised;
    frame.assign(s.fingers.begin(), s.fingers.end());
    const bool outer = !s.raising;
    s.raising = true;
    struct Done {
        State& s;
        bool outer;
        ~Done() {
            if (outer) s.raising = false;
        }
    } done{s, outer};
    for (const Finger& f : frame) {
        if (f.Down()) OnFingerDown.Raise(f);
        OnFingerUpdate.Raise(f);
        if (f.Up()) OnFingerUp.Raise(f);
    }
}

const std::vector<Finger>& Touch::Fingers() { return S().fingers; }

const Finger* Touch::GetFinger(int index) { return Tracked(index); }

void Touch::Reset() {
    State& s = S();
    s.raw.clear();
    s.fingers.clear();
    // Room for a hand's fingers, made now rather than at the first touch of play: an entry
    // with no input is passed over like a missing one.
    constexpr int kFingers = 5;
    constexpr std::size_t kEventsAFrame = 8;
    for (int i = 0; i < kFingers; ++i) s.raw[i].pending.reserve(kEventsAFrame);
    s.fingers.reserve(kFingers);
    s.raised.reserve(kFingers);
}

}  // namespace platform
