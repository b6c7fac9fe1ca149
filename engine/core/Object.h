#pragma once
// Base of everything that lives in a scene, and the weak handle that reads empty once its
// object has been destroyed (the game compares destroyed objects to "none" all the time).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Assert.h"

namespace eng {

// What a handle holds of its object: whether it still lives, and how many hold the block (the
// object itself counts as one while it lives). Eight bytes from the pools, counted without
// atomics: objects and their handles belong to the main thread.
struct LifeBlock {
    uint32_t holders;
    bool alive;
    static LifeBlock* Make();
    void Hold() { ++holders; }
    void Release() {
        if (--holders == 0) Free();
    }

private:
    void Free();
};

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

    // What the object is, set once by each kind's constructor: the engine's bookkeeping tells
    // objects, components and behaviours apart without a dynamic_cast for each one it touches.
    enum class Kind : uint8_t { Other, GameObject, Component, Behaviour, Transform };
    Kind kind() const { return kind_; }

protected:
    Kind kind_ = Kind::Other;

private:
    template <typename T>
    friend class Ref;
    friend class Engine;
    LifeBlock* life_;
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
        if (p) {
            life_ = static_cast<const Object*>(p)->life_;
            life_->Hold();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) {
        if (life_) life_->Hold();
    }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), life_(o.life_) {
        o.ptr_ = nullptr;
        o.life_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (o.life_) o.life_->Hold();  // before the release: o may be this very handle
        if (life_) life_->Release();
        ptr_ = o.ptr_;
        life_ = o.life_;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            if (life_) life_->Release();
            ptr_ = o.ptr_;
            life_ = o.life_;
            o.ptr_ = nullptr;
            o.life_ = nullptr;
        }
        return *this;
    }
    ~Ref() {
        if (life_) life_->Release();
    }

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    // Dereferencing an empty Ref is a bug of the caller: test it first where it may be empty.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // For passes over many handles: asks for the life block that Get reads and the start of the
    // object, ahead of reading them. Harmless on an empty or expired handle.
    void Prefetch() const {
        __builtin_prefetch(life_);
        __builtin_prefetch(ptr_);
    }
    void Reset() {
        if (life_) life_->Release();
        ptr_ = nullptr;
        life_ = nullptr;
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
    LifeBlock* life_ = nullptr;
};

}  // namespace eng
