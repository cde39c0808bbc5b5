// Signature Version 4 against the published AWS test suite (credentials AKIDEXAMPLE, 2015-08-30 12:36:00 UTC,
// region us-east-1, service "service").
#include "mail/sigv4signer.h"

#include <gtest/gtest.h>

namespace velmora::mail {
namespace {

// One constant serves as the X-Amz-Date header and as the time handed to the signer, because the
// signature covers both and they have to agree.
const std::string kDate = "20150830T123600Z";

// Region and service end up in the credential scope, here 20150830/us-east-1/service/aws4_request,
// so changing either one changes each expected signature below.
SigV4Signer suiteSigner()
{
    return SigV4Signer({"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY"}, "us-east-1", "service");
}

struct SuiteCase {
    const char* name;
    SigningRequest request;
    const char* signature;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name for a
// parameter instead of its raw bytes.
void PrintTo(const SuiteCase& c, std::ostream* out) { *out << c.name; }

// With the defaults this is the plain request of the vanilla cases: two headers, no query and an
// empty body.
SigningRequest suiteRequest(std::string method, std::vector<std::pair<std::string, std::string>> query = {},
                            std::vector<std::pair<std::string, std::string>> extraHeaders = {}, std::string body = {})
{
    SigningRequest request;
    request.method = std::move(method);
    request.query = std::move(query);
    // Extra headers go in after these two, so the order here isn't the signed order: Content-Type
    // is added last but has to be signed first, as content-type;host;x-amz-date.
    request.headers = {{"Host", "example.amazonaws.com"}, {"X-Amz-Date", kDate}};
    for (auto& header : extraHeaders)
        request.headers.push_back(std::move(header));
    request.payload = std::move(body);
    return request;
}

class SigV4Suite : public testing::TestWithParam<SuiteCase> {};

TEST_P(SigV4Suite, signsLikeTheReference)
{
    const auto& c = GetParam();
    EXPECT_EQ(suiteSigner().signature(c.request, kDate), c.signature) << c.name;
}

// Several inputs are deliberately not in canonical form. Param2 is given before Param1, so that
// signature matches only if the query is sorted; MY-HEADER1 has to be lower-cased while VALUE1
// keeps its case; and My-Header1 comes three times and has to be folded under one name.
INSTANTIATE_TEST_SUITE_P(
    Vectors, SigV4Suite,
    testing::Values(
        SuiteCase{"get-vanilla", suiteRequest("GET"),
                  "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        SuiteCase{"post-vanilla", suiteRequest("POST"),
                  "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
        SuiteCase{"post-vanilla-query", suiteRequest("POST", {{"Param1", "value1"}}),
                  "28038455d6de14eafc1f9222cf5aa6f1a96197d7deb8263271d420d138af7f11"},
        SuiteCase{"get-vanilla-query-order-key-case", suiteRequest("GET", {{"Param2", "value2"}, {"Param1", "value1"}}),
                  "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        SuiteCase{"post-header-key-case", suiteRequest("POST", {}, {{"MY-HEADER1", "value1"}}),
                  "c5410059b04c1ee005303aed430f6e6645f61f4dc9e1461ec8f8916fdf18852c"},
        SuiteCase{"post-header-value-case", suiteRequest("POST", {}, {{"My-Header1", "VALUE1"}}),
                  "cdbc9802e29d2942e5e10b5bccfdd67c5f22c7c4e8ae67b53629efa58b974b7d"},
        SuiteCase{"get-header-key-duplicate",
                  suiteRequest("GET", {}, {{"My-Header1", "value2"}, {"My-Header1", "value2"}, {"My-Header1", "value1"}}),
                  "c9d5ea9f3f72853aea855b47ea873832890dbdd183b4468f858259531a5138ea"},
        SuiteCase{"post-x-www-form-urlencoded",
                  suiteRequest("POST", {}, {{"Content-Type", "application/x-www-form-urlencoded"}}, "Param1=value1"),
                  "ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a"}),
    [](const testing::TestParamInfo<SuiteCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "get-vanilla"
        // becomes "get_vanilla".
        std::string name = info.param.name;
        for (char& c : name)
            c = c == '-' ? '_' : c;
        return name;
    });

TEST(SigV4, buildsTheSuitesCanonicalRequestAndStringToSignForAFormPost)
{
    const auto request =
        suiteRequest("POST", {}, {{"Content-Type", "application/x-www-form-urlencoded"}}, "Param1=value1");
    // The empty third line is the empty query, the blank line after x-amz-date closes the header
    // block, and the last line is the SHA-256 of the body.
    EXPECT_EQ(suiteSigner().canonicalRequest(request),
              "POST\n/\n\ncontent-type:application/x-www-form-urlencoded\nhost:example.amazonaws.com\n"
              "x-amz-date:20150830T123600Z\n\ncontent-type;host;x-amz-date\n"
              "9095672bbd1f56dfc5b65f3e153adc8731a4a654192329106275f4c7b24d0b6e");
    // The last line is the hash of the canonical request above, so if only this check fails, the
    // fault lies in the date, the scope or the hashing.
    EXPECT_EQ(suiteSigner().stringToSign(request, kDate),
              "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
              "42a5e5bb34198acb3e84da4f085bb7927f2bc277ca766e6d19c73c2154021281");
    EXPECT_EQ(suiteSigner().authorization(request, kDate),
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
              "SignedHeaders=content-type;host;x-amz-date, "
              "Signature=ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a");
}

TEST(SigV4, formatsTheSigningTimeInUtc)
{
    EXPECT_EQ(SigV4Signer::amzDate(1440938160), kDate);
}

}  // namespace
}  // namespace velmora::mail
