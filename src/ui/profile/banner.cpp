/*
 * Hands each message to the one shared error message view, looked up anew per call.
 */
#include "ui/profile/banner.h"

#include "widgets/errormessageview.h"

namespace velmora::profile {

void showBanner(const QString& message, MessageType type)
{
    if (widgets::ErrorMessageView* banner = widgets::sharedErrorMessageView())
        banner->show(message, type, 5);
}

}  // namespace velmora::profile
