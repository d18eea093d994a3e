#include "platform/io/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/runtime/engine.h"

namespace platform {

namespace {

// The running engine's claim: the open lock file holds the flock until the
// engine (and with it the game) ends.
class FolderClaim final : public EngineSystem {
public:
    ~FolderClaim() override { Release(); }

    DataFolderLock::State Claim(const std::string& folder) {
#ifdef __EMSCRIPTEN__
        (void)folder;  // the browser's storage settles the claim (DataFolderLock::Settle)
        return m_State;
#else
        const std::string file = folder + "/runner.lock";
        // Once another game is found holding the folder, this one never
        // writes it, even after that game ends: its copy of the profile is
        // older than what the other one saved.
        if (m_State == DataFolderLock::State::HeldElsewhere) return m_State;
        if (m_State == DataFolderLock::State::Held && StillHeld(file)) return m_State;
        Release();
        m_Fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_Fd < 0) {
            Log::Warning("[files] Unable to lock the data folder " + folder + ": " + std::strerror(errno) + ".");
            return m_State = DataFolderLock::State::Unavailable;
        }
        int locked;
        do locked = ::flock(m_Fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked == 0) return m_State = DataFolderLock::State::Held;
        const bool elsewhere = errno == EWOULDBLOCK;
        if (!elsewhere)
            Log::Warning("[files] Unable to lock the data folder " + folder + ": " + std::strerror(errno) + ".");
        Release();
        if (elsewhere) {
            Log::Warning("[files] Not saving anything: " + std::string(DataFolderLock::k_OpenElsewhere) + " (" +
                         folder + ").");
            return m_State = DataFolderLock::State::HeldElsewhere;
        }
        return m_State = DataFolderLock::State::Unavailable;
#endif
    }

    void Settle(DataFolderLock::State state) { m_State = state; }
    DataFolderLock::State state() const { return m_State; }

private:
    // The lock is on the file we opened; a folder deleted and made again has
    // a new lock file, which another game may have claimed meanwhile.
    bool StillHeld(const std::string& file) const {
        struct stat open {}, named {};
        return m_Fd >= 0 && ::fstat(m_Fd, &open) == 0 && ::lstat(file.c_str(), &named) == 0 &&
               open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    }

    void Release() {
        if (m_Fd >= 0) ::close(m_Fd);  // closing the only descriptor releases the flock
        m_Fd = -1;
    }

    int m_Fd = -1;
    DataFolderLock::State m_State = DataFolderLock::State::Unclaimed;
};

FolderClaim* RunningClaim() { return Engine::Exists() ? Engine::Get().FindSystem<FolderClaim>() : nullptr; }

}  // namespace

DataFolderLock::State DataFolderLock::state() {
    const FolderClaim* claim = RunningClaim();
    return claim ? claim->state() : State::Unclaimed;
}

bool DataFolderLock::writable() { return state() != State::HeldElsewhere; }

DataFolderLock::State DataFolderLock::Claim(const std::string& folder) {
    if (!Engine::Exists()) return State::Unclaimed;
    return Engine::Get().System<FolderClaim>().Claim(folder);
}

void DataFolderLock::Settle(State state) {
    if (Engine::Exists()) Engine::Get().System<FolderClaim>().Settle(state);
}

}  // namespace platform
