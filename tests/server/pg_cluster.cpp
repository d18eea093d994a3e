/*
 * Sets up a private PostgreSQL cluster by running the installed tools through the shell. The
 * constructor goes step by step, and a step that fails leaves its reason in m_Why and returns with
 * m_Running still false, so callers check running() before using url(). The destructor stops what
 * was started and then deletes the folder.
 */
#include "pg_cluster.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace server_testing {

namespace {

// Among the version folders that hold initdb, takes the path that sorts last as text, so 16 wins
// over 15. With no such folder the result is empty.
std::string FindPostgresBin() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path versions = "/usr/lib/postgresql";
    std::string best;
    if (fs::is_directory(versions, ec))
        for (const auto& entry : fs::directory_iterator(versions, ec))
            if (fs::exists(entry.path() / "bin/initdb", ec) && entry.path().string() > best) best = entry.path().string();
    return best.empty() ? std::string() : best + "/bin";
}

}  // namespace

PgCluster::PgCluster() {
    m_Bin = FindPostgresBin();
    if (m_Bin.empty()) {
        m_Why = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
        return;
    }
    char pattern[] = "/tmp/runner-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_Why = "no temporary folder";
        return;
    }
    m_Folder = pattern;
    if (geteuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres) {
            m_Why = "running as root and there is no postgres user to run the cluster as";
            return;
        }
        // mkdtemp makes the folder for its owner alone, so the postgres user could not write there
        // without this.
        if (chown(m_Folder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
            m_Why = "cannot hand the temporary folder to the postgres user";
            return;
        }
        m_AsUser = "runuser -u postgres -- ";
        m_User = "postgres";
    } else {
        const passwd* me = getpwuid(geteuid());
        m_User = me ? me->pw_name : "postgres";
    }
    // Paths are ours (mkdtemp's and the installed binaries'), never a caller's text.
    if (!Run(m_AsUser + m_Bin + "/initdb -D " + m_Folder + "/data -A trust -U " + m_User +
             " --no-sync -E UTF8 >" + m_Folder + "/initdb.log 2>&1")) {
        m_Why = "initdb failed (see " + m_Folder + "/initdb.log)";
        return;
    }
    // -w holds the constructor until the server takes connections, for at most 30 seconds; -k puts
    // the socket in the folder that url() names as host.
    if (!Run(m_AsUser + m_Bin + "/pg_ctl -D " + m_Folder + "/data -l " + m_Folder + "/server.log -w -t 30 -o \"-k " +
             m_Folder + " -c listen_addresses='' -c fsync=off\" start >/dev/null 2>&1")) {
        m_Why = "the cluster did not start (see " + m_Folder + "/server.log)";
        return;
    }
    m_Running = true;
}

PgCluster::~PgCluster() {
    // An immediate stop skips the orderly shutdown, which is fine for data about to be deleted; -w
    // keeps the deletion from starting under a live server.
    if (m_Running) Run(m_AsUser + m_Bin + "/pg_ctl -D " + m_Folder + "/data -m immediate -w stop >/dev/null 2>&1");
    if (!m_Folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
}

std::string PgCluster::url() const { return "postgresql:///postgres?host=" + m_Folder + "&user=" + m_User; }

bool PgCluster::Run(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace server_testing
