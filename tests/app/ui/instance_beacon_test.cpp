#include "app/ui/instance_beacon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <future>

namespace lumo {
namespace {

TEST(InstanceBeaconTest, SecondInstanceRaisesTheFirst) {
    const QString name =
        QStringLiteral("lumo-beacon-test-%1").arg(QCoreApplication::applicationPid());
    InstanceBeacon first;
    ASSERT_TRUE(first.listen(name));
    QSignalSpy raised(&first, &InstanceBeacon::raiseRequested);
    // The second instance runs its blocking hand-over on another thread while this event loop
    // serves the connection.
    auto second =
        std::async(std::launch::async, [name] { return InstanceBeacon::notifyRunning(name); });
    ASSERT_TRUE(raised.wait(5000));
    EXPECT_TRUE(second.get());
    EXPECT_FALSE(InstanceBeacon::notifyRunning(name + QStringLiteral("-none"), 200));
}

}  // namespace
}  // namespace lumo
