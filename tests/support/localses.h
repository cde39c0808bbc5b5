#pragma once
// A local SES (aws-ses-v2-local from tests/peers) on an ephemeral port, and the mails it stored. Tests that
// include this link the mail library.
#include "mail/transport.h"
#include "support/childprocess.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace velmora::testsupport {

struct LocalSes {
    ChildProcess process{{"node", peersDir() + "/node_modules/aws-ses-v2-local/dist/cli.js", "--host", "127.0.0.1",
                          "--port", "0"}};
    std::uint16_t port = 0;

    bool start()
    {
        const std::string ready = process.waitForLine("server running at");
        if (ready.empty())
            return false;
        port = std::uint16_t(std::stoi(ready.substr(ready.rfind(':') + 1)));
        return true;
    }
    nlohmann::json emails() const
    {
        const auto store = mail::exchange(
            mail::Endpoint{false, "127.0.0.1", port},
            "GET /store HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n", {});
        return store.response ? nlohmann::json::parse(store.response->body).at("emails") : nlohmann::json();
    }
};

}  // namespace velmora::testsupport
