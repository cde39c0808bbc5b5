// Runs the tests on a private session bus: the tests and every process they start see only that bus.
#include "privatebus.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    auto bus = std::make_unique<PrivateBus>();
    if (bus->address().isEmpty()) {
        std::fprintf(stderr, "could not start a private dbus-daemon\n");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
