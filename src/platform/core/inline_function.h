// InlineFunction: a move-only callable kept inside the object when it fits
// in `Capacity` bytes, for callbacks stored all through a run (a completion
// handler captures a reference or two and a number): std::function keeps only
// 16 bytes inline and allocates for the rest. A larger callable goes to the
// heap, as std::function would put it.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction(F&& f) {  // NOLINT: converts like std::function
        using Fn = std::decay_t<F>;
        if constexpr (Fits<Fn>()) {
            ::new (static_cast<void*>(m_Storage)) Fn(std::forward<F>(f));
            m_Call = [](void* s, Args... a) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(a)...); };
            m_Move = [](void* to, void* from) noexcept {
                if (to) ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
                static_cast<Fn*>(from)->~Fn();
            };
        } else {
            *reinterpret_cast<Fn**>(m_Storage) = new Fn(std::forward<F>(f));
            m_Call = [](void* s, Args... a) -> R { return (**static_cast<Fn**>(s))(std::forward<Args>(a)...); };
            m_Move = [](void* to, void* from) noexcept {
                Fn** held = static_cast<Fn**>(from);
                if (to)
                    *static_cast<Fn**>(to) = *held;
                else
                    delete *held;
                *held = nullptr;
            };
        }
    }
    InlineFunction(InlineFunction&& other) noexcept { Take(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Clear();
            Take(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Clear(); }

    explicit operator bool() const { return m_Call != nullptr; }
    R operator()(Args... args) { return m_Call(m_Storage, std::forward<Args>(args)...); }

    // True when a callable of type F is kept inline (for tests).
    template <class F>
    static constexpr bool Fits() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    void Take(InlineFunction& other) noexcept {
        if (!other.m_Call) return;
        other.m_Move(m_Storage, other.m_Storage);
        m_Call = other.m_Call;
        m_Move = other.m_Move;
        other.m_Call = nullptr;
        other.m_Move = nullptr;
    }
    void Clear() noexcept {
        if (m_Move) m_Move(nullptr, m_Storage);
        m_Call = nullptr;
        m_Move = nullptr;
    }

    alignas(std::max_align_t) unsigned char m_Storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    R (*m_Call)(void*, Args...) = nullptr;
    // Moves the callable from `from` into `to` and ends it at `from`; with a
    // null `to`, only ends it.
    void (*m_Move)(void* to, void* from) noexcept = nullptr;
};

}  // namespace platform
