/*
 * Finds fixture files below the source folder named by an environment variable and parses them
 * into JSON that keeps its keys in file order, so jsonBytes() writes them in that order too.
 */
#pragma once
// Fixture files of the account tests and JSON helpers.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::testing {

using Json = nlohmann::ordered_json;

inline QString accountFixturePath(const QString& name)
{
    return qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/tests/account/fixtures/") + name;
}

inline Json accountFixture(const QString& name)
{
    QFile file(accountFixturePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE() marks the test as failed without leaving the function, so an empty object
        // is returned for the caller to go on with.
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return Json::object();
    }
    const QByteArray bytes = file.readAll();
    // Malformed JSON makes parse() throw, which also fails the test.
    return Json::parse(bytes.cbegin(), bytes.cend());
}

inline QByteArray jsonBytes(const Json& value) { return QByteArray::fromStdString(value.dump()); }

}  // namespace velmora::testing
