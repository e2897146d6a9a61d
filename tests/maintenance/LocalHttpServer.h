#pragma once
// A small HTTP server on 127.0.0.1 for tests, answering from its own thread so the program's
// blocking requests can be served while the test thread waits.
#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <memory>
#include <mutex>

class QThread;

namespace zorvik::test {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray location;  // for redirects
        bool stall = false;   // accept and never answer
    };
    static Reply answer(int status, const QByteArray& body) { return Reply{status, body, {}, false}; }
    static Reply redirectTo(const QByteArray& location) { return Reply{302, {}, location, false}; }
    static Reply stalling() { return Reply{200, {}, {}, true}; }

    LocalHttpServer();
    ~LocalHttpServer();

    quint16 port() const { return port_; }
    QByteArray hostSetting() const { return "127.0.0.1:" + QByteArray::number(port_); }
    void route(const QByteArray& path, Reply reply);
    QList<QByteArray> requestedPaths() const;

    // A loopback port that nothing listens on.
    static quint16 closedPort();

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    std::atomic<quint16> port_{0};
    mutable std::mutex mutex_;
    QMap<QByteArray, Reply> routes_;
    QList<QByteArray> requested_;
};

}  // namespace zorvik::test
