/*
 * Hands queued runs to worker threads and their outcomes back through futures. Submit, Work and
 * the destructor share m_Queue and m_Stopping under m_Mutex, while the replay itself runs outside
 * it. A queued job is answered by a worker or, at shutdown, by the destructor.
 */
#include "server/verifier_pool.h"

namespace server {

VerifierPool::VerifierPool(std::vector<std::string> command, std::vector<std::string> after, VerifierLimits limits,
                           int workers, int queueLength)
    : m_Command(std::move(command)),
      m_After(std::move(after)),
      m_Limits(limits),
      m_QueueLength(static_cast<std::size_t>(queueLength < 0 ? 0 : queueLength)) {
    // At least one thread, or queued runs would wait until shutdown.
    for (int i = 0; i < (workers < 1 ? 1 : workers); ++i) m_Workers.emplace_back([this] { Work(); });
}

VerifierPool::~VerifierPool() {
    std::deque<Job> left;
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        left.swap(m_Queue);
    }
    m_Wake.notify_all();
    for (auto& worker : m_Workers) worker.join();
    // Without an outcome set here, the futures of these jobs would throw broken_promise.
    for (auto& job : left) job.done.set_value(VerifierOutcome{});
}

std::optional<std::future<VerifierOutcome>> VerifierPool::Submit(std::string runText) {
    std::lock_guard lock(m_Mutex);
    // Runs already being replayed are not counted, and a queue length of 0 refuses every run.
    if (m_Stopping || m_Queue.size() >= m_QueueLength) return std::nullopt;
    m_Queue.push_back(Job{std::move(runText), {}});
    auto future = m_Queue.back().done.get_future();
    m_Wake.notify_one();
    return future;
}

void VerifierPool::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            if (m_Stopping) return;
            job = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        job.done.set_value(VerifierProcess::Run(m_Command, m_After, job.runText, m_Limits));
    }
}

}  // namespace server
