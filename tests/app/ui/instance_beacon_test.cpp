#include "app/ui/instance_beacon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <future>

namespace lumo {
namespace {

TEST(InstanceBeaconTest, SecondInstanceRaisesTheFirstAndHandsItsPictures) {
    const QString name =
        QStringLiteral("lumo-beacon-test-%1").arg(QCoreApplication::applicationPid());
    InstanceBeacon first;
    ASSERT_TRUE(first.listen(name));
    QSignalSpy raised(&first, &InstanceBeacon::raiseRequested);
    QSignalSpy opened(&first, &InstanceBeacon::openRequested);
    // The second instance runs its blocking hand-over on another thread while this event loop
    // serves the connection.
    auto second =
        std::async(std::launch::async, [name] { return InstanceBeacon::notifyRunning(name); });
    ASSERT_TRUE(raised.wait(5000));
    EXPECT_TRUE(second.get());
    EXPECT_TRUE(opened.isEmpty());

    const QStringList files{QStringLiteral("/data/Cell 01.tif"), QStringLiteral("/data/é.jpg")};
    auto third = std::async(std::launch::async,
                            [name, files] { return InstanceBeacon::notifyRunning(name, files); });
    ASSERT_TRUE(opened.wait(5000));
    EXPECT_TRUE(third.get());
    EXPECT_EQ(opened.takeFirst().at(0).toStringList(), files);
    EXPECT_EQ(raised.count(), 2);
    EXPECT_FALSE(InstanceBeacon::notifyRunning(name + QStringLiteral("-none"), {}, 200));
}

// A second session (another XDG_RUNTIME_DIR, so another lock) has its own socket: starting there
// must not take away the first one's, or a picture handed to the first would go nowhere.
TEST(InstanceBeaconTest, InstancesBesideOtherLocksKeepTheirOwnSockets) {
    QTemporaryDir one;
    QTemporaryDir two;
    const QString first = InstanceBeacon::nameBesideLock(one.path().toStdString() + "/Lumo1c.lock");
    const QString second =
        InstanceBeacon::nameBesideLock(two.path().toStdString() + "/Lumo1c.lock");
    EXPECT_EQ(first, one.path() + QStringLiteral("/Lumo1c.beacon"));
    InstanceBeacon firstBeacon;
    InstanceBeacon secondBeacon;
    ASSERT_TRUE(firstBeacon.listen(first));
    ASSERT_TRUE(secondBeacon.listen(second));
    QSignalSpy raised(&firstBeacon, &InstanceBeacon::raiseRequested);
    auto other =
        std::async(std::launch::async, [first] { return InstanceBeacon::notifyRunning(first); });
    ASSERT_TRUE(raised.wait(5000));
    EXPECT_TRUE(other.get());
}

}  // namespace
}  // namespace lumo
