#pragma once
// Base of everything that lives in a scene, and the weak handle that reads empty once its
// object has been destroyed (the game compares destroyed objects to "none" all the time).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Assert.h"

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come from size-class pools (see ObjectPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* at) noexcept { return at; }
    static void operator delete(void*, void*) noexcept {}

    uint64_t InstanceId() const { return id_; }
    // True from the Destroy call until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

private:
    template <typename T>
    friend class Ref;
    friend class Engine;
    std::shared_ptr<char> life_;
    uint64_t id_;
    bool destroying_ = false;
    bool destroyCalled_ = false;  // Destroy was called on this very object (not only its parent)
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life_;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    // Dereferencing an empty Ref is a bug of the caller: test it first where it may be empty.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* Checked() const {
        T* p = Get();
#if defined(TANSY_ASSERTS) && TANSY_ASSERTS
        if (!p) EmptyRefDereferenced(typeid(T), __FILE__, __LINE__);
#endif
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace eng
