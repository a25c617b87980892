#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace cinder {

/// Anything that a `Ref` can keep: objects and scripts.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    /// Objects and scripts lie in the order they were made, since a step visits them in that order too.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* block, std::align_val_t alignment) { ::operator delete(block, alignment); }

private:
    template <class>
    friend class Ref;

    std::uint32_t* generation;  ///< Outlives this object and changes when it dies.
};

/// Keeps a list of an object's beside the objects and scripts, in the order it was asked for.
template <class T>
struct TrackedAllocator {
    using value_type = T;
    TrackedAllocator() = default;
    template <class U>
    TrackedAllocator(const TrackedAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(Tracked::operator new(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { Tracked::operator delete(block, count * sizeof(T)); }
    bool operator==(const TrackedAllocator&) const = default;
};

[[noreturn]] void ThrowEmptyRef(const std::type_info& pointerType);

/// The only way to keep another object. Tests false once its target is destroyed (inactive is not destroyed) and
/// throws when an empty one is used. `T` may be an interface that a script implements, and may be incomplete.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U* pointer) {
        const Tracked* tracked = nullptr;
        if constexpr (std::is_base_of_v<Tracked, U>)
            tracked = pointer;
        else
            tracked = dynamic_cast<const Tracked*>(pointer);
        if (!tracked) return;
        target = pointer;
        cell = tracked->generation;
        generation = *cell;
    }
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other) : Ref(other.Pointer()) {}

    /// Null when empty. Never keep the result.
    T* Pointer() const { return cell && *cell == generation ? target : nullptr; }
    T* operator->() const {
        if (!cell || *cell != generation) ThrowEmptyRef(typeid(T*));
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Pointer() != nullptr; }
    bool operator==(const Ref& other) const { return Pointer() == other.Pointer(); }

    /// Empty unless the target is also a `U`.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Pointer());
    }

private:
    T* target = nullptr;
    const std::uint32_t* cell = nullptr;
    std::uint32_t generation = 0;
};

}  // namespace cinder
