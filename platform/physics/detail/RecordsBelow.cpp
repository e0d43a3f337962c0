/*
 * An open-addressed hash table maps each transform to a run of entries in one shared array. A
 * caller runs Validate with the current epochs, tries Find, and on a miss walks the subtree
 * between Begin and End, which publishes the run.
 */
#include "platform/physics/detail/RecordsBelow.h"

#include <utility>

namespace platform::detail {
namespace {
constexpr std::size_t kSlots = 1024;     // a power of two
constexpr std::size_t kMostKeys = 512;   // half full at most: probes stay short
constexpr std::size_t kEntries = 4096;
}  // namespace

RecordsBelow::RecordsBelow() : slots_(kSlots) { entries_.reserve(kEntries); }

void RecordsBelow::Validate(unsigned long layout, unsigned long hierarchy) {
    if (layout == layout_ && hierarchy == hierarchy_) return;
    layout_ = layout;
    hierarchy_ = hierarchy;
    // Slots of an older generation count as empty, so nothing has to be wiped.
    ++generation_;  // every slot is empty again
    entries_.clear();
    keys_ = 0;
    pending_ = nullptr;
}

std::size_t RecordsBelow::Home(const Transform* t) const {
    // Objects are far more than a slot apart: the low bits say little.
    const auto bits = reinterpret_cast<std::uintptr_t>(t);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (kSlots - 1);
}

std::optional<std::span<const RecordsBelow::Entry>> RecordsBelow::Find(const Transform* t) const {
    // Ends because at most half the slots carry the current generation. A miss returns nullopt,
    // while a known transform with no records returns an empty span.
    for (std::size_t i = Home(t);; i = (i + 1) & (kSlots - 1)) {
        const Slot& s = slots_[i];
        if (s.generation != generation_) return std::nullopt;
        if (s.key == t) return std::span<const Entry>(entries_.data() + s.first, s.count);
    }
}

bool RecordsBelow::Begin(const Transform* t) {
    pending_ = nullptr;
    if (keys_ >= kMostKeys) return false;
    pending_ = t;
    pendingFirst_ = entries_.size();
    overflow_ = false;
    return true;
}

void RecordsBelow::Add(Entry e) {
    if (!pending_ || overflow_) return;
    // Never growing past the reserved room keeps spans handed out by Find from dangling.
    if (entries_.size() == entries_.capacity()) {
        overflow_ = true;
        return;
    }
    entries_.push_back(e);
}

void RecordsBelow::End() {
    const Transform* t = std::exchange(pending_, nullptr);
    if (!t) return;
    if (overflow_) {
        // A partial run would pass for the complete list, so it is dropped whole.
        entries_.resize(pendingFirst_);
        return;
    }
    std::size_t i = Home(t);
    while (slots_[i].generation == generation_) {
        if (slots_[i].key == t) break;  // walked twice in one generation: the later walk holds
        i = (i + 1) & (kSlots - 1);
    }
    // Only a newly taken slot counts as a key. Two records added after ten existing entries give
    // first 10, count 2.
    if (slots_[i].generation != generation_) ++keys_;
    slots_[i] = {t, static_cast<std::uint32_t>(pendingFirst_), static_cast<std::uint32_t>(entries_.size() - pendingFirst_),
                 generation_};
}

}  // namespace platform::detail
