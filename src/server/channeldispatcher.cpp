#include "server/channeldispatcher.h"

#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/redact.h"
#include "server/accountchannel.h"
#include "server/jsonvariant.h"
#include "server/uploadreplies.h"

#include <array>
#include <string_view>

namespace velmora {

namespace {

constexpr std::array<std::string_view, 5> invitationEvents = {
    "REQUEST_FOR_ADMIN", "REQUEST_FOR_OWNER", "ADMIN_REQUEST_STATUS", "OWNER_REQUEST_STATUS", "INVITATION_STATUS"};
constexpr std::array<std::string_view, 4> teamEvents = {"INVITE_TEAM_MEMBER", "UPDATE_TEAM", "DELETE_TEAM",
                                                        "TEAM_JOINED"};

template <std::size_t N>
bool isOneOf(const std::string& event, const std::array<std::string_view, N>& names)
{
    for (auto name : names)
        if (event == name)
            return true;
    return false;
}

QString printable(const Json& value) { return redact::redactedText(toText(value)); }

}  // namespace

ChannelDispatcher::ChannelDispatcher(AccountChannel& account, UploadReplies* replies,
                                     NotificationCenter& notifications)
    : m_account(account)
    , m_replies(replies)
    , m_notifications(notifications)
{
}

void ChannelDispatcher::dispatch(const QString& channel, Json items)
{
    const auto read = readChannelMessage(std::move(items));
    if (!read.message) {
        if (read.shape == ChannelShape::NoEventText)
            LOG_ERROR(QStringLiteral("Message without an event name received on ") + channel + QStringLiteral(" channel..."));
        return;  // nothing, or a first item that is not an object: ignored
    }
    if (read.message->isUnderfilled())
        LOG_ERROR(QStringLiteral("Invalid data received from server on ") + channel + QStringLiteral(" channel..."));
    handle(channel, *read.message);
}

std::optional<QString> ChannelDispatcher::messageText(const ChannelMessage& message)
{
    const Json* data = message.data();
    if (!data || !data->is_object())
        return std::nullopt;
    const auto text = data->find("message");
    if (text == data->end() || !text->is_string())
        return std::nullopt;
    return QString::fromStdString(text->get<std::string>());
}

// An event without a text message is still acted on: its notification shows the title alone.
QString ChannelDispatcher::textOrEmpty(const QString& channel, const ChannelMessage& message)
{
    if (auto text = messageText(message))
        return *text;
    logUnprocessable(channel, message);
    return QString();
}

void ChannelDispatcher::logUnprocessable(const QString& channel, const ChannelMessage& message)
{
    LOG_ERROR(QStringLiteral("Unable to process response of received event '") + QString::fromStdString(message.event)
              + QStringLiteral("' on channel: ") + channel + QStringLiteral(" with data as: ") + printable(message.message));
}

void ChannelDispatcher::handle(const QString& channel, const ChannelMessage& message)
{
    const std::string& event = message.event;
    const QString eventName = QString::fromStdString(event);
    const Json* data = message.data();

    if (event == "AccountConfirmed") {
        LOG_INFO("User has confirmed the account so let's update local cache...");
        m_account.accountConfirmedEventReceived();
    } else if (event == "NewEmailConfirmed") {
        LOG_INFO("User has confirmed changed email address...");
        m_account.userConfirmedNewEmailEventReceived();
    } else if (event == "GetTeamStatsResponse") {
        if (data && data->is_object())
            m_account.teamStatsResponseReceived(toVariant(*data).toMap());
        else
            logUnprocessable(channel, message);
    } else if (event == "TEAM_INVITATION_CONFIRMED") {
        LOG_INFO("Received event that User has accepted team invitation but nothing do for admin side so just skipping...");
    } else if (event == "EVENT_USER_ENTERPRISE_STATUS_CHANGED") {
        LOG_INFO("Received event that User has joined another enterprise....");
        m_account.receivedUserEnterpriseChangedEvent(textOrEmpty(channel, message));
    } else if (isOneOf(event, invitationEvents)) {
        m_account.invitationStatusEventReceived(textOrEmpty(channel, message));
    } else if (isOneOf(event, teamEvents)) {
        m_account.teamEventReceived(eventName, textOrEmpty(channel, message));
    } else if (event == "DevicePointsResponseEvent") {
        if (data && data->is_object()) {
            if (m_replies)
                m_replies->devicePointsResponseReceived(*data);
        } else {
            LOG_ERROR(QStringLiteral("Unable to parse ") + eventName + QStringLiteral(" response..."));
        }
    } else if (event == "SaveWorkflowExecutionInfoResponseEvent") {
        const bool arrayOfObjects = data && data->is_array()
            && std::all_of(data->begin(), data->end(), [](const Json& item) { return item.is_object(); });
        if (arrayOfObjects) {
            if (m_replies)
                m_replies->workflowExecutionsResponseReceived(*data);
        } else {
            logUnprocessable(channel, message);
        }
    } else if (event == "ViewChangedEvent") {
        LOG_DEBUG(QStringLiteral("Got SOCKET_EVENT_VIEW_CHANGED response data...") + printable(message.message));
        if (!data || !data->is_object()) {
            logUnprocessable(channel, message);
            return;
        }
        QVariantMap lifeTime;
        const auto inner = data->find("data");
        if (inner != data->end() && inner->is_object()) {
            const auto figures = inner->find("lifeTime");
            if (figures != inner->end() && figures->is_object())
                lifeTime = toVariant(*figures).toMap();
        }
        m_notifications.post(LifetimeStatsReceivedNotification, nullptr, lifeTime);
    } else {
        LOG_DEBUG(QStringLiteral("Data not yet handled...:") + printable(message.message) + QStringLiteral(" for event: ")
                  + eventName);
    }
}

}  // namespace velmora
