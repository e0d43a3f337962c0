#pragma once
// Internal: which physics records lie at and below a transform, remembered from one walk of a
// moved subtree to the next. Most transforms that move every frame (a character's bones, an
// enemy's animated parts) have the same few records below them, or none, frame after frame;
// walking their subtrees again each time is most of what finding the moved colliders costs.
//
// What lies below a transform changes only when a record joins, leaves, dozes or wakes, or an
// object changes parent: the world's layout epoch and Transform::HierarchyEpoch. Everything
// remembered is forgotten as soon as either moves on. The room is made once; when it is full,
// a subtree is simply walked again.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class Transform;
}

namespace platform::detail {

struct BodyRecord;
struct ColliderRecord;

class RecordsBelow {
public:
    struct Entry {
        ColliderRecord* collider = nullptr;  // one of the two
        BodyRecord* body = nullptr;
    };

    RecordsBelow();
    // Forgets everything unless it was remembered for these epochs.
    void Validate(unsigned long layout, unsigned long hierarchy);
    // The records at and below `t` in the order a walk finds them, when known.
    std::optional<std::span<const Entry>> Find(const Transform* t) const;
    // Remembering `t`'s records: Begin, Add each as the walk finds it, then End. Begin is false
    // when there is no room left (nothing is remembered then); Add may still run out of room,
    // and End then remembers nothing.
    bool Begin(const Transform* t);
    void Add(Entry e);
    void End();

    std::size_t size() const { return keys_; }

private:
    struct Slot {
        const Transform* key = nullptr;
        std::uint32_t first = 0, count = 0;
        unsigned long generation = 0;  // the slot is empty unless this is the cache's
    };
    std::size_t Home(const Transform* t) const;

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    unsigned long generation_ = 1;
    unsigned long layout_ = 0, hierarchy_ = 0;
    std::size_t keys_ = 0;
    const Transform* pending_ = nullptr;
    std::size_t pendingFirst_ = 0;
    bool overflow_ = false;
};

}  // namespace platform::detail
