// AdNotification: the handlers of one notification of the advertising SDK.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of handlers of one notification. Subscribe returns an id for
// Unsubscribe. A handler added during Raise is first called by the next Raise;
// a removed one is never called again, even later in the same Raise (its
// owner may be gone).
template <class... Args>
class AdNotification {
public:
    using Handler = std::function<void(Args...)>;
    // Adds `handler`; returns its id (> 0).
    int Subscribe(Handler handler) {
        m_Handlers.push_back({++m_NextId, std::move(handler)});
        return m_NextId;
    }
    // Removes the handler with `id`; unknown ids (and 0) are ignored.
    void Unsubscribe(int id) {
        for (auto& h : m_Handlers)
            if (h.id == id) h.fn = nullptr;
    }
    // Number of handlers subscribed now.
    int subscriberCount() const {
        int n = 0;
        for (auto& h : m_Handlers) n += h.fn ? 1 : 0;
        return n;
    }
    // Calls every handler in subscription order (the SDK's delivery does this).
    void Raise(Args... args) {
        const std::size_t n = m_Handlers.size();
        ++m_Raising;
        for (std::size_t i = 0; i < n; ++i)
            if (m_Handlers[i].fn) {
                Handler fn = m_Handlers[i].fn;  // survives its own removal
                fn(args...);
            }
        if (--m_Raising == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    void Compact() {
        std::size_t k = 0;
        // Never move an entry onto itself: a self-moved std::function is left
        // empty by some standard libraries (libc++).
        for (std::size_t i = 0; i < m_Handlers.size(); ++i) {
            if (!m_Handlers[i].fn) continue;
            if (k != i) m_Handlers[k] = std::move(m_Handlers[i]);
            ++k;
        }
        m_Handlers.resize(k);
    }
    std::vector<Entry> m_Handlers;
    int m_NextId = 0;
    int m_Raising = 0;
};


}  // namespace platform
