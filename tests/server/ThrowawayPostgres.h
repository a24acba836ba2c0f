#pragma once
// A PostgreSQL server of its own for one test program: initdb into a temporary folder, started on a free
// loopback port, stopped and deleted at exit. As root it runs as "nobody", since PostgreSQL refuses to.
#include <string>

namespace Kestrune::Server::Testing {

class ThrowawayPostgres {
public:
    /// The shared instance, started on first use. Available() is false (with Why()) when the PostgreSQL
    /// server programs are not installed or the instance did not start.
    static ThrowawayPostgres& Get();
    ~ThrowawayPostgres();

    bool Available() const { return !_uri.empty(); }
    const std::string& Why() const { return _why; }
    /// A fresh, empty database on the instance; its URI, or "" on failure.
    std::string NewDatabase();
    /// Stops the server at once (connections drop) and starts it again on the same port.
    bool Restart();
    bool Stop();
    bool Start();

private:
    ThrowawayPostgres();
    int Control(const std::string& action);
    std::string _dir, _bin, _uri, _why, _as;
    int _port = 0;
    int _databases = 0;
};

}  // namespace Kestrune::Server::Testing
