/*
 * Lets one instance per user own a local socket. The listening side collects the bytes of each
 * connection until ParseInstanceMessage yields a message or refuses the data. It then disconnects
 * the client and, for a message, emits raiseRequested and, when files came along, openRequested. A
 * second instance sends its file list through notifyRunning and learns only whether the bytes were
 * written. nameBesideLock derives the socket name from the lock path.
 */
#include "app/ui/instance_beacon.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

#include "app/instance_message.h"

namespace lumo {

InstanceBeacon::InstanceBeacon(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // UserAccessOption limits the socket to the user who made it.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may stand for several clients, so every pending connection is
        // taken here.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // A message may come in pieces: it is kept until its closing line arrives.
            auto received = std::make_shared<QByteArray>();
            // Every socket has its own `received` buffer, shared by the handler's copies, so
            // pieces from two clients never mix.
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
                received->append(socket->readAll());
                bool refused = false;
                const auto message = ParseInstanceMessage(
                    std::string_view(received->constData(),
                                     static_cast<std::size_t>(received->size())),
                    refused);
                // Neither a message nor a refusal means the message is incomplete: the socket
                // stays open for more bytes.
                if (!message && !refused) {
                    return;
                }
                socket->disconnectFromServer();
                if (!message) {
                    return;
                }
                // The raise is asked for even when the message carries no files.
                emit raiseRequested();
                if (!message->files.empty()) {
                    QStringList files;
                    for (const std::string& file : message->files) {
                        files.append(QString::fromStdString(file));
                    }
                    emit openRequested(files);
                }
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool InstanceBeacon::listen(const QString& name) {
    // The lock file guarantees no other instance is alive, so a socket left by a crashed
    // instance may be removed.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool InstanceBeacon::notifyRunning(const QString& name, const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    InstanceMessage message;
    for (const QString& file : files) {
        message.files.push_back(file.toStdString());
    }
    socket.write(QByteArray::fromStdString(FormatInstanceMessage(message)));
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    // Waits for the server to drop the connection, which it does once it has parsed the message;
    // the result depends only on the write.
    socket.waitForDisconnected(timeoutMs);
    return sent;
}

QString InstanceBeacon::nameBesideLock(const std::string& lockPath) {
    std::string path = lockPath;
    constexpr std::string_view kLock = ".lock";
    // For example, "dir/app.lock" gives "dir/app.beacon"; a path that is only ".lock" is not cut,
    // so it gives ".lock.beacon".
    if (path.size() > kLock.size() && path.ends_with(kLock)) {
        path.resize(path.size() - kLock.size());
    }
    return QString::fromStdString(path + ".beacon");
}

}  // namespace lumo
