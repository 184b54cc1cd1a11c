#include "app/ui/instance_beacon.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace lumo {
namespace {
constexpr char kRaise[] = "raise\n";
}

InstanceBeacon::InstanceBeacon(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith("raise")) {
                    emit raiseRequested();
                }
                socket->disconnectFromServer();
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

bool InstanceBeacon::notifyRunning(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.waitForDisconnected(timeoutMs);
    return sent;
}

QString InstanceBeacon::defaultName() {
    return QStringLiteral("lumo1c-%1").arg(::getuid());
}

}  // namespace lumo
