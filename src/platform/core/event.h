// Event: the one way the engine and the game tell listeners that something
// happened (a button clicked, an advertisement closed, a coin collected).
//
//     platform::Event<int> coinCollected;                 // owned by who raises it
//     int id = coinCollected.Subscribe([](int n) { ... }); // or Listen() for a scoped one
//     coinCollected.Raise(1);                             // listeners in subscription order
//     coinCollected.Unsubscribe(id);
//
// Rules for users:
// - Listeners run in the order they subscribed, on the thread that raises.
// - A listener may subscribe or unsubscribe any listener, itself included,
//   while the event is being raised: one added during Raise is first called by
//   the next Raise; one removed is never called again, even later in the same
//   Raise (its owner may be gone). A listener that removes itself finishes its
//   own call safely.
// - Listen() returns a Subscription that unsubscribes when it is destroyed or
//   reset, and does nothing when the event died first; it is the easy way for
//   a component to listen to an event owned by another object.
// - A listener that changes its argument (an Event<int&>) lets the next one
//   see the change: the run's multiplier is threaded through its modifiers so.
// - Copying an event copies its listeners (a widget copied from a template
//   keeps the clicks bound to it); moving moves them.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A scoped listener of one Event: unsubscribes on destruction or Reset().
class Subscription {
public:
    // What the event's listeners live in, as far as a Subscription needs it.
    struct Owner {
        virtual ~Owner() = default;
        virtual void Drop(int id) = 0;
    };

    Subscription() = default;
    Subscription(std::weak_ptr<Owner> owner, int id) : m_Owner(std::move(owner)), m_Id(id) {}
    Subscription(Subscription&& o) noexcept : m_Owner(std::move(o.m_Owner)), m_Id(o.m_Id) { o.m_Id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Owner = std::move(o.m_Owner);
            m_Id = o.m_Id;
            o.m_Id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now (nothing when the event is gone or this is empty).
    void Reset() {
        if (m_Id != 0)
            if (auto owner = m_Owner.lock()) owner->Drop(m_Id);
        m_Owner.reset();
        m_Id = 0;
    }
    // True while this holds a listener of a living event.
    bool active() const { return m_Id != 0 && !m_Owner.expired(); }

private:
    std::weak_ptr<Owner> m_Owner;
    int m_Id = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) : m_Core(o.m_Core ? std::make_shared<Core>(*o.m_Core) : nullptr) {
        if (m_Core) m_Core->raising = 0;
    }
    Event& operator=(const Event& o) {
        if (this != &o) *this = Event(o);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Adds `handler` after the others; returns its id (> 0) for Unsubscribe.
    int Subscribe(Handler handler) {
        if (!m_Core) m_Core = std::make_shared<Core>();
        m_Core->entries.push_back({++m_Core->nextId, std::make_shared<Handler>(std::move(handler))});
        return m_Core->nextId;
    }
    // Subscribe, as a Subscription that unsubscribes when it goes.
    [[nodiscard]] Subscription Listen(Handler handler) {
        const int id = Subscribe(std::move(handler));
        return Subscription(std::weak_ptr<Subscription::Owner>(m_Core), id);
    }
    // Removes the listener with `id`; unknown ids (and 0) are ignored.
    void Unsubscribe(int id) {
        if (m_Core) m_Core->Drop(id);
    }
    // Removes every listener.
    void Clear() {
        if (!m_Core) return;
        for (auto& e : m_Core->entries) e.fn.reset();
        m_Core->CompactIfIdle();
    }
    // Number of listeners subscribed now.
    int subscriberCount() const {
        int n = 0;
        if (m_Core)
            for (auto& e : m_Core->entries) n += e.fn ? 1 : 0;
        return n;
    }
    // True when at least one listener is subscribed.
    explicit operator bool() const { return subscriberCount() > 0; }

    // Calls every listener subscribed before this call, in order, with `args`.
    void Raise(Args... args) {
        if (!m_Core) return;
        // The core and each handler are held for the call: a listener may
        // destroy the event's owner or unsubscribe itself while it runs.
        std::shared_ptr<Core> core = m_Core;
        const std::size_t n = core->entries.size();
        ++core->raising;
        for (std::size_t i = 0; i < n; ++i) {
            std::shared_ptr<Handler> fn = core->entries[i].fn;
            if (fn) (*fn)(args...);
        }
        --core->raising;
        core->CompactIfIdle();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> fn;  // empty once removed
    };
    struct Core final : Subscription::Owner {
        std::vector<Entry> entries;
        int nextId = 0;
        int raising = 0;  // nested Raise calls under way; entries are compacted after the last

        void Drop(int id) override {
            if (id == 0) return;
            for (auto& e : entries)
                if (e.id == id) e.fn.reset();
            CompactIfIdle();
        }
        void CompactIfIdle() {
            if (raising != 0) return;
            std::size_t k = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!entries[i].fn) continue;
                if (k != i) entries[k] = std::move(entries[i]);
                ++k;
            }
            entries.resize(k);
        }
    };
    std::shared_ptr<Core> m_Core;  // made by the first Subscribe
};

}  // namespace platform
