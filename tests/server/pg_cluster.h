// A throw-away PostgreSQL cluster for tests: initdb into a fresh temporary
// folder, a server listening only on a unix socket in that folder (no TCP
// port), stopped and removed when the object goes. PostgreSQL refuses to run
// as root, so a test running as root runs the cluster as the `postgres`
// system user (runuser); otherwise as the test's own user.
#pragma once

#include <string>

namespace server_testing {

class PgCluster {
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // False (with why()) when PostgreSQL is not installed or would not start.
    bool running() const { return m_Running; }
    const std::string& why() const { return m_Why; }
    // A postgresql:// address of the cluster's database.
    std::string url() const;

private:
    bool Run(const std::string& command);

    std::string m_Bin;     // folder of initdb and pg_ctl
    std::string m_Folder;  // the cluster's data and socket live under it
    std::string m_AsUser;  // "runuser -u postgres --" when root, else ""
    std::string m_User;
    bool m_Running = false;
    std::string m_Why;
};

}  // namespace server_testing
