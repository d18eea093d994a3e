// A fixed number of worker threads that replay submitted runs with the
// game's verifier (VerifierProcess), fed by a queue of bounded length: a
// submission that finds the queue full is turned away at once (the API
// answers 503) rather than waiting without bound. Stopping lets the runs
// already taken finish and refuses the ones still queued.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/verifier_process.h"

namespace server {

class VerifierPool {
public:
    VerifierPool(std::vector<std::string> command, std::vector<std::string> after, VerifierLimits limits,
                 int workers, int queueLength);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // Queues a run; nullopt when the queue is full (or the pool stopping).
    std::optional<std::future<VerifierOutcome>> Submit(std::string runText);

private:
    struct Job {
        std::string runText;
        std::promise<VerifierOutcome> done;
    };
    void Work();

    std::vector<std::string> m_Command;
    std::vector<std::string> m_After;
    VerifierLimits m_Limits;
    std::size_t m_QueueLength;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Job> m_Queue;
    bool m_Stopping = false;
    std::vector<std::thread> m_Workers;
};

}  // namespace server
