#pragma once
// Hands each message pushed on the channel to whoever acts on it: the account service (account and team
// events), the synchroniser (answers to the uploads) and the profile screen (lifetime figures, through
// the notification centre). Runs on the main thread; a message of the wrong shape is logged, never fatal.
#include "server/channelmessage.h"

#include <QString>

namespace velmora {

class AccountChannel;
class NotificationCenter;
class UploadReplies;

class ChannelDispatcher {
public:
    ChannelDispatcher(AccountChannel& account, UploadReplies* replies, NotificationCenter& notifications);

    void setUploadReplies(UploadReplies* replies) { m_replies = replies; }

    // `items`: the arguments of one channel event; `ackRequested`: the server asked for an ack, which the
    // program never gives.
    void dispatch(const QString& channel, Json items);

private:
    void handle(const QString& channel, const ChannelMessage& message);
    static std::optional<QString> messageText(const ChannelMessage& message);
    static QString textOrEmpty(const QString& channel, const ChannelMessage& message);
    static void logUnprocessable(const QString& channel, const ChannelMessage& message);

    AccountChannel& m_account;
    UploadReplies* m_replies;
    NotificationCenter& m_notifications;
};

}  // namespace velmora
