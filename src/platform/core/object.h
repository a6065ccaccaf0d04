#pragma once
// Weak, generation-checked handles to game objects and components.
//
// Every object and component holds a slot in one registry. A `Ref<T>` remembers the slot and its
// generation; it reads as null once the target is destroyed (at once, not at the end of the frame)
// and after the slot is reused. Dereferencing a dead `Ref` throws `MissingObject`, which the frame
// loop catches and logs: a missing object never crashes the game.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace fw::platform {

/// Thrown when code asks for an object the scene must have and it is not there (or is gone).
class MissingObject : public std::runtime_error {
  public:
    explicit MissingObject(const std::string& what) : std::runtime_error(what) {}
};

/// Base of everything a `Ref` can point at.
class Object {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// Unique while the object lives.
    std::uint32_t InstanceId() const { return slot_; }
    /// True from the moment Destroy is called on this object (or its game object).
    bool IsDestroyed() const { return destroyed_; }

  protected:
    void MarkDestroyed() { destroyed_ = true; }

  private:
    template <typename T>
    friend class Ref;
    friend struct ObjectRegistry;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool destroyed_ = false;
};

/// Looks a slot up; null when the slot was freed or reused.
Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation);

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit, like a pointer
        if (target) {
            slot_ = target->slot_;
            generation_ = target->generation_;
        }
    }
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or null when it was never set or has been destroyed.
    T* get() const {
        if (generation_ == 0) return nullptr;
        Object* o = ResolveSlot(slot_, generation_);
        if (!o || o->IsDestroyed()) return nullptr;
        return static_cast<T*>(o);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    /// The target; throws MissingObject when it is gone.
    T& Require() const {
        T* p = get();
        if (!p) throw MissingObject("reference to a destroyed or unset object");
        return *p;
    }
    void Reset() { slot_ = generation_ = 0; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    template <typename U>
    friend class Ref;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace fw::platform
