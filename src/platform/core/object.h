// Base of everything the engine owns and hands out by reference (scene objects,
// components, assets), and `Ref<T>`, the non-owning handle that reads as empty
// once its target has been destroyed.
//
// Rules: exactly one owner holds each Object in a std::unique_ptr (a scene, a
// parent object, the asset loader). Everyone else keeps a Ref<T> and checks it
// after every wait. A Ref costs one shared counter; checking it is a load and
// a compare. Tokens come from the slab pool with the objects themselves:
// objects are made and dropped all through a run, and the tokens with them.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/slab_pool.h"

namespace platform {

namespace detail {
// Shared between an object and every Ref to it; cleared when the object dies.
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : m_Life(NewLife()) {}
    virtual ~Object() { m_Life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The token that Refs share; objects embedded in another (a Transform in
    // its SceneObject) share their owner's token.
    const std::shared_ptr<detail::Life>& LifeToken() const { return m_Life; }

protected:
    explicit Object(std::shared_ptr<detail::Life> shared) : m_Life(std::move(shared)) {}

private:
    friend class SceneGraph;  // a kept copy of a template starts a new life when it is reused
    static std::shared_ptr<detail::Life> NewLife() {
        return std::allocate_shared<detail::Life>(SlabPool::Allocator<detail::Life>{});
    }
    // Every Ref to this object reads as empty from now on, as if it had been
    // destroyed; Refs taken afterwards see it alive. `shared` as in the constructor.
    void Renew(std::shared_ptr<detail::Life> shared = nullptr) {
        m_Life->alive = false;
        m_Life = shared ? std::move(shared) : NewLife();
    }
    std::shared_ptr<detail::Life> m_Life;
};

// Non-owning handle to an Object (or a class derived from it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const { return m_Life && m_Life->alive ? m_Ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares targets; two empty refs are equal, a destroyed target reads as empty.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void Reset(T* target = nullptr) {
        m_Ptr = target;
        if (target)
            m_Life = static_cast<const Object*>(target)->LifeToken();
        else
            m_Life.reset();
    }

private:
    T* m_Ptr = nullptr;
    std::shared_ptr<detail::Life> m_Life;
};

}  // namespace platform
