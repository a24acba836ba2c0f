/*
 * Runs a private PostgreSQL server through the shell commands initdb and pg_ctl, and creates
 * databases on it over libpq. The constructor finds the programs, makes a folder, picks a user and
 * a port, then initialises and starts the server, stopping at the first failure with the reason in
 * _why. _uri is set last, so a non-empty one means the server came up, and the public calls test
 * it through Available().
 */
#include "tests/server/ThrowawayPostgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Kestrune::Server::Testing {
namespace {

namespace fs = std::filesystem;

// Returns the greatest path in text order that has both programs, such as 16 over 14. With the
// error code, a missing folder gives an empty loop and "" instead of an exception.
std::string FindServerPrograms() {
    std::error_code ec;
    std::string best;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
    }
    return best;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed so that the server can take the port. Returns 0 on failure.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// Our own temporary paths and numbers only: nothing here comes from outside the test.
int Run(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

ThrowawayPostgres& ThrowawayPostgres::Get() {
    static ThrowawayPostgres instance;
    return instance;
}

ThrowawayPostgres::ThrowawayPostgres() {
    _bin = FindServerPrograms();
    if (_bin.empty()) {
        _why = "no PostgreSQL server programs under /usr/lib/postgresql/*/bin (scripts/install-deps.sh installs them)";
        return;
    }
    // Short: the server's socket path must stay under 107 bytes.
    char pattern[] = "/tmp/kpgXXXXXX";
    if (!::mkdtemp(pattern)) {
        _why = "cannot make a temporary folder";
        return;
    }
    _dir = pattern;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        // mkdtemp makes the folder accessible to its owner only, so without the new owner initdb
        // could not write there.
        if (!nobody || ::chown(_dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            _why = "cannot hand the temporary folder to the user nobody";
            return;
        }
        _as = "setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid) +
              " --clear-groups ";
    }
    _port = FreePort();
    const std::string log = _dir + "/log.txt";
    // The user nobody may have no access to the folder the tests run in, so commands start from
    // one it owns.
    const std::string cd = "cd " + _dir + " && ";
    if (Run(cd + _as + _bin + "/initdb -D " + _dir + "/data -U test -A trust --no-locale --no-sync -E UTF8 > " + log +
            " 2>&1") != 0) {
        _why = "initdb failed (see " + log + ")";
        return;
    }
    if (Control("start") != 0) {
        _why = "the PostgreSQL server did not start (see " + _dir + "/server.log)";
        return;
    }
    _uri = "postgresql://test@127.0.0.1:" + std::to_string(_port) + "/postgres";
}

// One command line serves start and stop: -m matters only for stopping, -l and -o only for
// starting. -w waits up to 30 seconds, so a result of 0 means the action is complete, not just
// requested.
int ThrowawayPostgres::Control(const std::string& action) {
    return Run("cd " + _dir + " && " + _as + _bin + "/pg_ctl -D " + _dir + "/data -w -t 30 -m immediate -l " + _dir +
               "/server.log -o \"-k " + _dir + " -p " + std::to_string(_port) +
               " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200\" " + action + " >> " + _dir +
               "/log.txt 2>&1");
}

bool ThrowawayPostgres::Restart() { return Stop() && Start(); }
bool ThrowawayPostgres::Stop() { return Available() && Control("stop") == 0; }
bool ThrowawayPostgres::Start() { return Available() && Control("start") == 0; }

ThrowawayPostgres::~ThrowawayPostgres() {
    if (_dir.empty()) return;
    // The server must be stopped while its data folder still exists, since pg_ctl finds the
    // process through it.
    if (!_uri.empty()) Control("stop");
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

std::string ThrowawayPostgres::NewDatabase() {
    if (!Available()) return "";
    // The process id and a counter give names like t4711_1, which need no quoting in the SQL
    // below.
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++_databases);
    PGconn* admin = PQconnectdb(_uri.c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        // libpq requires PQfinish even for a connection that failed.
        PQfinish(admin);
        return "";
    }
    PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(admin);
    return ok ? "postgresql://test@127.0.0.1:" + std::to_string(_port) + "/" + name : "";
}

}  // namespace Kestrune::Server::Testing
