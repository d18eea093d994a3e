/*
 * Lends stores to threads: Take reuses an idle one or opens another, and the lease's destructor
 * puts it back, so a lease must not outlive the pool.
 */
#include "server/store_pool.h"

namespace server {

StorePool::StorePool(std::string url, bool forReading) : m_Url(std::move(url)), m_ForReading(forReading) {
    m_Idle.push_back(OpenStore(m_Url, m_ForReading));
}

StorePool::Lease::~Lease() {
    if (!m_Store || std::uncaught_exceptions() > m_Exceptions) return;  // a store that threw is not reused
    std::lock_guard lock(m_Pool.m_Mutex);
    m_Pool.m_Idle.push_back(std::move(m_Store));
}

StorePool::Lease StorePool::Take() {
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Idle.empty()) {
            auto store = std::move(m_Idle.back());
            m_Idle.pop_back();
            return Lease(*this, std::move(store));
        }
    }
    // Opened outside the lock, so a slow opening does not hold up other threads.
    return Lease(*this, OpenStore(m_Url, m_ForReading));
}

}  // namespace server
