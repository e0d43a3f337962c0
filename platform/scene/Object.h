#pragma once
// The root of everything the engine keeps alive and can destroy: scene objects, components, assets.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace platform {

class Object;

// Shared between an object and every handle to it; `target` is cleared when the object dies.
struct ObjectControl {
    Object* target = nullptr;
};

// Thrown when code reaches through a handle whose object has been destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object : public LogContext {
public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    const std::shared_ptr<ObjectControl>& control() const { return control_; }
    std::string LogName() const override { return name; }

protected:
    // Cuts every handle before the object's memory goes (called by the owner's teardown).
    void MarkDead() { control_->target = nullptr; }

    // Cuts every handle and takes a fresh control: the object lives on as a new one (a recycled
    // object coming back from its pool), and handles to what it was read false.
    void Renew();
    // Puts room for `count` more handles' controls in the block pool (each Renew takes one
    // while the old one lives on in the handles still held).
    static void ReserveControls(std::size_t count);
    friend class Scene;

private:
    std::shared_ptr<ObjectControl> control_;
};

// A non-owning handle that reads as false once its object is destroyed (the engine's liveness test).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : control_(p ? p->control() : nullptr), ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return control_ && control_->target ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReferenceError("The object of type " + ReadableTypeName<T>() +
                                            " has been destroyed or was never set, but is still used");
        return *p;
    }
    // Same target (dead handles to the same object stay equal).
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && control_ == o.control_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { control_.reset(); ptr_ = nullptr; }

private:
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace platform
