#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

class QLocalServer;

namespace lumo {

// The first instance listens on a per-user local socket; a second instance connects, asks it to
// come to the front and to open the pictures it was given, and exits.
class InstanceBeacon : public QObject {
    Q_OBJECT

public:
    explicit InstanceBeacon(QObject* parent = nullptr);

    bool listen(const QString& name);
    // Asks the running instance to raise its window and open `files` (absolute paths); false
    // when none answered.
    static bool notifyRunning(const QString& name, const QStringList& files = {},
                              int timeoutMs = 1000);
    // The socket beside the instance lock: instances that do not share a lock (another
    // XDG_RUNTIME_DIR) do not share a socket either, so neither removes the other's.
    static QString nameBesideLock(const std::string& lockPath);

signals:
    void raiseRequested();
    void openRequested(const QStringList& files);

private:
    QLocalServer* server_;
};

}  // namespace lumo
