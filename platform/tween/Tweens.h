#pragma once
// The tween manager: owns every playing tween and sequence and advances them once per frame,
// in the order they were made. The tween functions (MoveTo, FloatTo, After ...) add to Main().
#include <memory>
#include <vector>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {

class Tweens {
public:
    Tweens() = default;
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The manager the frame loop advances and the tween functions add to.
    static Tweens& Main();

    // Advances every tween once: game-time tweens by `scaledDelta`, real-time ones by
    // `unscaledDelta`. Tweens made meanwhile (in callbacks) first move in the next Update.
    void Update(float scaledDelta, float unscaledDelta);
    // The frame loop's clock has moved on to a new frame. Tweens made from now until this
    // frame's Update start at this frame's time: that Update does not move them, so a delay
    // made during a frame lasts its full time at any frame rate. Without it (tests driving the
    // manager by hand) a new tween moves in the next Update.
    void BeginFrame() { frameBegun_ = true; }
    // Both clocks advance alike (tests, and frames without a time scale).
    void Update(float delta) { Update(delta, delta); }

    // Kills every tween quietly: no callbacks.
    void Clear();
    // Tweens and sequences waiting or playing here (tweens inside sequences not counted).
    int Count() const;

    // A new empty sequence that starts playing on the next Update; fill it before then.
    platform::Sequence Sequence();

    // Takes a new tween into the manager; the tween functions call this.
    Tween Add(std::shared_ptr<detail::TweenCore> core);
    // Room in the lists for `more` tweens made at once later (a burst in play), made now. The
    // asks add up until the next Clear (a level's load asks for each of its bursts).
    void Reserve(std::size_t more);
    // Keeps a core made only for its block until the next Update lets go of all of them: the
    // pool's lists then hold as many blocks as were kept at once (the reservations of a load).
    void Hold(std::shared_ptr<detail::TweenCore> core);

private:
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> playing_;
    std::vector<std::shared_ptr<detail::TweenCore>> arrived_;  // made during this frame or its Update
    std::vector<std::shared_ptr<detail::TweenCore>> held_;     // see Hold
    std::size_t reserved_ = 0;                                 // room asked for since the last Clear
    bool updating_ = false;
    bool frameBegun_ = false;  // between BeginFrame and the end of that frame's Update
};

}  // namespace platform
