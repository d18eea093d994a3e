// Stores opened on demand, one per thread that holds a lease, handed back
// when the lease goes. A store whose call threw is closed instead of handed
// back (a lost PostgreSQL connection is opened again by the next lease).
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/score_store.h"

namespace server {

class StorePool {
public:
    // Opens one store at once so that a bad address fails at start-up; throws like OpenStore.
    explicit StorePool(std::string url, bool forReading = false);

    class Lease {
    public:
        Lease(StorePool& pool, std::unique_ptr<ScoreStore> store)
            : m_Pool(pool), m_Store(std::move(store)), m_Exceptions(std::uncaught_exceptions()) {}
        // Hands the store back, or closes it when the lease ends by an exception.
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ScoreStore* operator->() { return m_Store.get(); }
        ScoreStore& operator*() { return *m_Store; }

    private:
        StorePool& m_Pool;
        std::unique_ptr<ScoreStore> m_Store;
        int m_Exceptions;  // in flight when the lease began: more at its end means a call threw
    };

    // A store of its own for the caller; throws like OpenStore.
    Lease Take();

private:
    std::string m_Url;
    bool m_ForReading;
    std::mutex m_Mutex;
    std::vector<std::unique_ptr<ScoreStore>> m_Idle;
};

}  // namespace server
