#pragma once
#include "platform/updatechecker.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {
class UserDefaults;
}

namespace velmora::platform {

// Reads the appcast feed named by the setting "UPDATE_FEED_URL" (empty: no check) and compares its newest
// version with the running one. It only reports; it never downloads or runs anything.
class AppcastUpdateChecker : public UpdateChecker {
    Q_OBJECT
public:
    static inline const QString feedUrlKey = QStringLiteral("UPDATE_FEED_URL");

    explicit AppcastUpdateChecker(UserDefaults& defaults, QString currentVersion = QStringLiteral(VELMORA_VERSION),
                                  QObject* parent = nullptr);
    ~AppcastUpdateChecker() override;

    void checkForUpdates(bool userInitiated) override;
    bool isChecking() const override { return m_reply != nullptr; }

private:
    void replyFinished(bool userInitiated);
    void finish(UpdateCheckResult result, bool userInitiated);
    UpdateCheckResult resultOf(const QByteArray& feed) const;

    UserDefaults& m_defaults;
    QString m_currentVersion;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    bool m_userWaiting = false;  // the user asked while a background check ran
};

}  // namespace velmora::platform
