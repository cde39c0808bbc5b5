/*
 * Checks how hardware addresses are formatted and how a serial number is read from a file, then
 * looks at the real machine's address. The serial tests pass their own file path, so they don't
 * depend on the machine.
 */
#include "platform/linux/linuxdeviceidentity.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

TEST(DeviceIdentity, formatsHardwareAddressesAsUpperCaseColonPairs)
{
    // Eight bytes are cut to the first six, while five bytes, none at all or six zeros give no
    // address. A single non-zero byte is enough for a valid one.
    const struct {
        QByteArray bytes;
        std::optional<QString> expected;
    } cases[] = {
        {QByteArray::fromHex("3c22fb0a1b2c"), QStringLiteral("3C:22:FB:0A:1B:2C")},
        {QByteArray::fromHex("000000000001"), QStringLiteral("00:00:00:00:00:01")},
        {QByteArray::fromHex("3c22fb0a1b2c0000"), QStringLiteral("3C:22:FB:0A:1B:2C")},
        {QByteArray::fromHex("000000000000"), std::nullopt},
        {QByteArray::fromHex("3c22fb0a1b"), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatHardwareAddress(c.bytes), c.expected) << c.bytes.toHex().constData();
}

TEST(DeviceIdentity, readsTheSerialTrimmedAndFallsBackToUnknown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("product_serial"));
    EXPECT_EQ(LinuxDeviceIdentity(path).serialNumber(), QStringLiteral("Unknown"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  C02XK1ABJGH5 \n");
    // Closing writes out the buffered text before the next object reads the file.
    file.close();
    EXPECT_EQ(LinuxDeviceIdentity(path).serialNumber(), QStringLiteral("C02XK1ABJGH5"));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A file with only white space counts as having no serial, just like a missing one.
    file.write(" \n");
    file.close();
    EXPECT_EQ(LinuxDeviceIdentity(path).serialNumber(), QStringLiteral("Unknown"));
}

TEST(DeviceIdentity, theMachinesAddressHasTheColonForm)
{
    const std::optional<QString> mac = LinuxDeviceIdentity().macAddress();
    if (!mac)
        GTEST_SKIP() << "this machine has no interface besides the loopback";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$")).match(*mac).hasMatch()) << mac->toStdString();
}

}  // namespace
