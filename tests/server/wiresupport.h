#pragma once
// Tests of the server access against the product-server double: one double per test program, reset before
// every test; a fresh settings file pointing at it, a network thread and a REST client per test. The
// network thread stops first in the teardown, before the services its requests' completions reach.
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/networkthread.h"
#include "server/restclient.h"
#include "server/serversettings.h"
#include "server/serverutilities.h"
#include "support/productserverdouble.h"
#include "support/spinuntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace velmora::server::testing {

using nlohmann::json;
using testsupport::ProductServerDouble;

using testsupport::spinUntil;

// Records the calls of a completion from any thread.
template <class Value>
class Calls {
public:
    void add(Value value)
    {
        std::lock_guard lock(m_mutex);
        m_values.push_back(std::move(value));
    }
    int count() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_values.size());
    }
    Value last() const
    {
        std::lock_guard lock(m_mutex);
        return m_values.back();
    }
    bool waitForOne() const { return spinUntil([this] { return count() >= 1; }); }

private:
    mutable std::mutex m_mutex;
    std::vector<Value> m_values;
};

struct RawOutcome {
    std::optional<QByteArray> body;
    std::optional<RestError> error;
};
inline RestCompletion recordInto(Calls<RawOutcome>& calls)
{
    return [&calls](std::optional<QByteArray> body, std::optional<RestError> error) {
        calls.add(RawOutcome{std::move(body), std::move(error)});
    };
}

// The value of a header in a journal entry (names compared without case), or nothing.
inline std::optional<std::string> headerOf(const json& entry, const std::string& name)
{
    for (const auto& pair : entry.at("rawHeaders")) {
        const std::string key = pair.at(0);
        if (QString::fromStdString(key).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return pair.at(1).get<std::string>();
    }
    return std::nullopt;
}

// Arms `fault` for requests to `path` (a regex) of `service`: once, or, for a dropped connection, until the
// double is reset, because the network layer sends a request that lost its connection once more.
inline void armFault(ProductServerDouble& server, json fault, const std::string& service, const std::string& path)
{
    fault["match"] = {{"service", service}, {"path", path}};
    if (!fault.contains("drop"))
        fault["times"] = 1;
    server.addFault(fault);
}

class ServerWire : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

protected:
    void SetUp() override
    {
        server().reset();
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("Velmora.conf")));
        pointAtDouble();
        utilities = std::make_unique<ServerUtilities>(network, *defaults);
        makeClient({});
    }

    // The requests still in flight end before anything their completions reach goes: a fixture that
    // tears down services of its own calls this first.
    void TearDown() override { network.stop(); }

    void makeClient(RestClientOptions options)
    {
        client = std::make_unique<RestClient>(network, *defaults, tokens, *utilities, std::move(options));
    }

    void pointAtDouble()
    {
        const auto& urls = server().urls();
        defaults->setValues({{settingkeys::kServerBaseUrl, QString::fromStdString(urls.base)},
                             {settingkeys::kPublicIpServiceUrl, QString::fromStdString(urls.echo)},
                             {settingkeys::kGeolocationServiceUrl, QString::fromStdString(urls.geo)},
                             {settingkeys::kGeolocationApiKey, QString::fromLatin1(testsupport::fixture::geoKey)},
                             {settingkeys::kReachabilityProbeUrl, QString::fromStdString(urls.probe)},
                             {settingkeys::kRequestChecksumKey, QString::fromLatin1(testsupport::fixture::checksumKey)}});
    }

    static ProductServerDouble& server() { return *s_server; }

    // The base listener's journal entries for a path (a regex), waiting until `count` arrived.
    json journal(const std::string& path, int count = 1)
    {
        return server().waitForRequests({"base", "", path}, count, std::chrono::seconds(20));
    }
    json allRequests(const std::string& service = "base") { return server().requests({service}); }

    Checked<QUrl> url(const QString& path, const QStringList& ids = {}) const
    {
        return serverUrl(ServerSettings(*defaults), path, ids);
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    SettableAccessTokenSource tokens;
    std::unique_ptr<ServerUtilities> utilities;
    std::unique_ptr<RestClient> client;
    NetworkThread network;

private:
    static inline std::unique_ptr<ProductServerDouble> s_server;
};

}  // namespace velmora::server::testing
