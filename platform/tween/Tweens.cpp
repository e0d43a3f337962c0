#include "platform/core/BlockPool.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenCore.h"

namespace platform {

Tweens::~Tweens() { Clear(); }

Tweens& Tweens::Main() {
    static Tweens main;
    return main;
}

Tween Tweens::Add(std::shared_ptr<detail::TweenCore> core) {
    if (!core) return Tween();
    // Made during a frame (its clock already moved) or inside the update: the next update first.
    (updating_ || frameBegun_ ? arrived_ : playing_).push_back(core);
    return Tween(std::move(core));
}

void Tweens::Reserve(std::size_t more) {
    reserved_ += more;
    const std::size_t all = playing_.size() + arrived_.size() + reserved_;
    playing_.reserve(all);
    arrived_.reserve(all);
}

void Tweens::Hold(std::shared_ptr<detail::TweenCore> core) { held_.push_back(std::move(core)); }

platform::Sequence Tweens::Sequence() {
    auto core = MakePooled<detail::SequenceCore>();
    Add(core);
    return platform::Sequence(std::move(core));
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) return;  // a callback asking for another update inside this one
    held_.clear();  // their blocks go to the pool's lists (the list keeps its room)
    updating_ = true;
    struct Done {
        Tweens& self;
        ~Done() {
            self.updating_ = false;
            self.frameBegun_ = false;
            self.Compact();
        }
    } done{*this};

    const std::size_t count = playing_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore& core = *playing_[i];
        if (core.nested() || core.finished()) continue;
        try {
            core.Advance(core.unscaled ? unscaledDelta : scaledDelta);
        } catch (const ContentError&) {
            core.Kill(false);
            throw;  // broken game data stops the program with its own message
        } catch (const std::exception& e) {
            core.Kill(false);
            Log::Error(std::string("A tween callback failed: ") + e.what());
        }
    }
}

void Tweens::Compact() {
    std::erase_if(playing_, [](const auto& c) { return c->nested() || c->finished(); });
    for (auto& c : arrived_)
        if (!c->nested() && !c->finished()) playing_.push_back(std::move(c));
    arrived_.clear();
}

void Tweens::Clear() {
    reserved_ = 0;
    // Kill before dropping: handles kept elsewhere must read as inactive. During an Update the
    // lists stay put for the loop; the update's end drops them.
    for (auto* list : {&playing_, &arrived_})
        for (auto& c : *list)
            if (!c->nested()) c->Kill(false);
    if (!updating_) {
        playing_.clear();
        arrived_.clear();
    }
}

int Tweens::Count() const {
    auto live = [](const auto& c) { return !c->nested() && !c->finished(); };
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), live) +
                            std::count_if(arrived_.begin(), arrived_.end(), live));
}

}  // namespace platform
