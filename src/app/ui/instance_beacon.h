#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace lumo {

// The first instance listens on a per-user local socket; a second instance connects, asks it to
// come to the front and exits.
class InstanceBeacon : public QObject {
    Q_OBJECT

public:
    explicit InstanceBeacon(QObject* parent = nullptr);

    bool listen(const QString& name);
    // Asks the running instance to raise its window; false when none answered.
    static bool notifyRunning(const QString& name, int timeoutMs = 1000);
    static QString defaultName();

signals:
    void raiseRequested();

private:
    QLocalServer* server_;
};

}  // namespace lumo
