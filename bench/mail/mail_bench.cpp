// What one feedback mail costs before it leaves the machine: the MIME text, the form body and signature,
// and reading the answer.
#include "mail/rawmessage.h"
#include "mail/sesanswer.h"
#include "mail/sesclient.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray logOf(qsizetype bytes)
{
    QByteArray log;
    while (log.size() < bytes)
        log += "2026-12-13 15:00:00.000 [info] ProductivityCalculator: calculated scores....\n";
    return log.left(bytes);
}

void buildRawMessage(benchmark::State& state)
{
    const velmora::RawMessageContent content{QStringLiteral("Velmora Dev Support <support@velmora.org>"),
                                             {QStringLiteral("team@velmora.org")},
                                             QStringLiteral("Velmora - Feedback macOS"),
                                             QStringLiteral("Hello,\n\n feedback"),
                                             logOf(state.range(0)),
                                             velmora::EmailDataType::text,
                                             QStringLiteral("log")};
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::buildRawMessage(content));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(buildRawMessage)->Arg(64 << 10)->Arg(3 << 20);

void signRequest(benchmark::State& state)
{
    velmora::mail::SesClientConfig config;
    config.credentials = {"AKIAVELMORABENCH0001", "secretsecretsecretsecretsecretsecret0001"};
    config.region = "eu-west-2";
    config.endpoint = {true, "email.eu-west-2.amazonaws.com", 443};
    const velmora::mail::SesClient client(config);
    const velmora::mail::SendRawEmailRequest request{"support@velmora.org", {"team@velmora.org"},
                                                     logOf(state.range(0)).toStdString()};
    for (auto _ : state)
        benchmark::DoNotOptimize(client.httpRequest(velmora::mail::SesClient::formBody(request), 1765625400));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(signRequest)->Arg(64 << 10)->Arg(3 << 20);

void readAnswer(benchmark::State& state)
{
    const std::string body = "<SendRawEmailResponse xmlns=\"http://ses.amazonaws.com/doc/2010-12-01/\">"
                             "<SendRawEmailResult><MessageId>0102018c-abc</MessageId></SendRawEmailResult>"
                             "<ResponseMetadata><RequestId>e0abcdfa</RequestId></ResponseMetadata></SendRawEmailResponse>";
    const std::string bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::mail::readSesAnswer(bytes));
}
BENCHMARK(readAnswer);

}  // namespace
