// CallbackList: an ordered list of callbacks that code subscribes to and
// unsubscribes from by the id Add returned (the track's events and its
// multiplier modifier chain).
//
// Rules: callbacks run in subscription order; a callback may unsubscribe
// itself or others while the list is being called (removal is deferred to
// the end of the call).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class Sig>
class CallbackList {
public:
    using Fn = std::function<Sig>;

    // Subscribes `fn`; returns the id that Remove takes (never 0).
    int Add(Fn fn) {
        m_Entries.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    // Unsubscribes the callback with `id`; unknown ids are ignored.
    void Remove(int id) {
        for (auto& e : m_Entries)
            if (e.id == id) e.id = 0;
        if (m_Calling == 0) Compact();
    }
    void Clear() {
        for (auto& e : m_Entries) e.id = 0;
        if (m_Calling == 0) Compact();
    }
    // True when at least one callback is subscribed.
    explicit operator bool() const {
        for (auto& e : m_Entries)
            if (e.id != 0) return true;
        return false;
    }
    // Calls every callback in order with `args`.
    template <class... A>
    void Invoke(A&&... args) {
        ++m_Calling;
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].id != 0) m_Entries[i].fn(args...);
        if (--m_Calling == 0) Compact();
    }
    // Threads `value` through every callback in order (each returns the next value).
    template <class T>
    T Chain(T value) {
        ++m_Calling;
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].id != 0) value = m_Entries[i].fn(value);
        if (--m_Calling == 0) Compact();
        return value;
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    void Compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].id != 0) {
                if (out != i) m_Entries[out] = std::move(m_Entries[i]);
                ++out;
            }
        m_Entries.resize(out);
    }

    std::vector<Entry> m_Entries;
    int m_NextId = 0;
    int m_Calling = 0;
};

}  // namespace game
