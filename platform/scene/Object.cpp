#include "platform/scene/Object.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace platform {

namespace {

// Controls come and go with every object made or recycled; their blocks are kept on a free list
// and handed out again, so making objects in play takes nothing from the heap once warm. A
// handle may be dropped on another thread (a task for the main thread): the list has a lock.
class ControlBlocks {
public:
    void* Take(std::size_t size) {
        if (size > kBlock) return ::operator new(size);
        Lock lock(busy_);
        if (Node* n = free_) {
            free_ = n->next;
            return n;
        }
        return ::operator new(kBlock);
    }
    void Give(void* p, std::size_t size) {
        if (size > kBlock) {
            ::operator delete(p);
            return;
        }
        Lock lock(busy_);
        free_ = new (p) Node{free_};
    }

private:
    static constexpr std::size_t kBlock = 64;  // a shared control block with its ObjectControl
    struct Node {
        Node* next;
    };
    struct Lock {
        std::atomic_flag& f;
        explicit Lock(std::atomic_flag& flag) : f(flag) {
            while (f.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Lock() { f.clear(std::memory_order_release); }
    };
    std::atomic_flag busy_;
    Node* free_ = nullptr;
};

// Never destroyed: handles may outlive every other static at exit.
ControlBlocks& Blocks() {
    static auto* blocks = new ControlBlocks;
    return *blocks;
}

template <class T>
struct ControlAllocator {
    using value_type = T;
    ControlAllocator() = default;
    template <class U>
    ControlAllocator(const ControlAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Blocks().Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { Blocks().Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ControlAllocator<U>&) const { return true; }
};

std::shared_ptr<ObjectControl> NewControl(Object* target) {
    auto control = std::allocate_shared<ObjectControl>(ControlAllocator<ObjectControl>{});
    control->target = target;
    return control;
}

}  // namespace

Object::Object() : control_(NewControl(this)) {}
Object::~Object() { control_->target = nullptr; }

void Object::Renew() {
    control_->target = nullptr;
    control_ = NewControl(this);
}

}  // namespace platform
