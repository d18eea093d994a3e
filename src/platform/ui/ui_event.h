// UiEvent: the list of listeners a widget notifies (a click, a new value).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of listeners; AddListener returns an id for RemoveListener.
// Listeners added or removed while it is being invoked take effect on the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener fn) {
        m_Listeners.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    void RemoveListener(int id) {
        for (auto& l : m_Listeners)
            if (l.id == id) l.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : m_Listeners) l.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : m_Listeners) n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        std::size_t n = m_Listeners.size();
        ++m_Invoking;
        for (std::size_t i = 0; i < n; ++i)
            if (m_Listeners[i].fn) {
                Listener fn = m_Listeners[i].fn;  // survives its own removal
                fn(args...);
            }
        if (--m_Invoking == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        std::size_t k = 0;
        // Never move an entry onto itself: a self-moved std::function is left
        // empty by some standard libraries (libc++).
        for (std::size_t i = 0; i < m_Listeners.size(); ++i) {
            if (!m_Listeners[i].fn) continue;
            if (k != i) m_Listeners[k] = std::move(m_Listeners[i]);
            ++k;
        }
        m_Listeners.resize(k);
    }
    std::vector<Entry> m_Listeners;
    int m_NextId = 0;
    int m_Invoking = 0;
};

}  // namespace platform
