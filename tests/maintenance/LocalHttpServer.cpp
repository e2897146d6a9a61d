/*
 * Serves canned HTTP replies from a worker thread, one connection at a time. The constructor
 * starts the thread and waits until it has a port; after that the thread reads a request, notes
 * its path, looks up the reply and closes the connection. The routes and the list of paths are
 * shared with the test thread under mutex_, while stop_ tells the loop to end.
 */
#include "LocalHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>

namespace zorvik::test {

LocalHttpServer::LocalHttpServer() {
    // Carries the port out of the thread. started.get() holds the constructor until it is set, and
    // 0 means that listening failed.
    std::promise<quint16> ready;
    std::future<quint16> started = ready.get_future();
    thread_.reset(QThread::create([this, &ready] {
        // Created inside the thread because Qt sockets belong to the thread that makes them. No
        // event loop runs here; the waitFor calls do the work.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            ready.set_value(0);
            return;
        }
        ready.set_value(server.serverPort());
        while (!stop_) {
            // The short wait makes the loop look at stop_ about every 20 ms.
            if (!server.waitForNewConnection(20)) continue;
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QByteArray request;
                QElapsedTimer t;
                t.start();
                // Reads up to the blank line that ends the headers, for at most about three
                // seconds.
                while (!request.contains("\r\n\r\n") && t.elapsed() < 3000 && !stop_)
                    if (socket->waitForReadyRead(50)) request += socket->readAll();
                // "GET /file/ver.txt HTTP/1.1" splits into three parts, and the second is the
                // path.
                const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
                const QByteArray path = first.size() >= 2 ? first[1] : QByteArray();
                Reply reply;
                bool known = false;
                {
                    // Held just for the lookup; the reply is copied, so slow socket work does not
                    // block route().
                    std::lock_guard<std::mutex> lock(mutex_);
                    requested_ << path;
                    auto it = routes_.find(path);
                    if (it != routes_.end()) {
                        reply = *it;
                        known = true;
                    }
                }
                if (!known) reply = Reply{404, "not found", {}, false};
                if (reply.stall) {
                    while (!stop_ && socket->state() == QAbstractSocket::ConnectedState)
                        socket->waitForReadyRead(20);
                } else {
                    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                    head += "Content-Type: text/plain\r\nConnection: close\r\n";
                    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                    if (!reply.location.isEmpty()) head += "Location: " + reply.location + "\r\n";
                    socket->write(head + "\r\n" + reply.body);
                    socket->waitForBytesWritten(3000);
                    socket->disconnectFromHost();
                    // The socket may already be closed by now, and waiting on it would then be an
                    // error.
                    if (socket->state() != QAbstractSocket::UnconnectedState)
                        socket->waitForDisconnected(3000);
                }
                delete socket;
            }
        }
    }));
    thread_->start();
    port_ = started.get();
}

LocalHttpServer::~LocalHttpServer() {
    // Must come before wait(), or the loop would never end.
    stop_ = true;
    thread_->wait();
}

void LocalHttpServer::route(const QByteArray& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

QList<QByteArray> LocalHttpServer::requestedPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

quint16 LocalHttpServer::closedPort() {
    // Port 0 lets the system pick a free port, which is free again after close().
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace zorvik::test
