#include "foundation/private/functionname.h"

#include <gtest/gtest.h>

using velmora::logging::functionName;

TEST(LogFunctionName, showsTheEnclosingFunctionByItsName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"void velmora::EventsTracker::setupEventTracking()", "setupEventTracking()"},
        {"std::optional<QMap<QString, QVariant> > velmora::VelmoraUtils::dataToDictionary(const QByteArray&)",
         "dataToDictionary()"},
        {"velmora::logging::joinDebugLog(const QStringList&, const QString&)::<lambda(const QString&)>",
         "joinDebugLog()"},
        {"void velmora::A::run() const", "run()"},
        {"velmora::SerialQueue::SerialQueue(std::string)", "SerialQueue()"},
        {"void velmora::f(T) [with T = int]", "f()"},
        {"int main(int, char**)", "main()"},
        {"void velmora::Box<T>::put(std::function<void(int)>) [with T = int]", "put()"},
        {"virtual void {anonymous}::LogSetup_x_Test::TestBody()", "TestBody()"},
        {"main", "main"},
    };
    for (const auto& [pretty, name] : cases)
        EXPECT_EQ(functionName(pretty), name) << pretty;
}
