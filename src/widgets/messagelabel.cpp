/*
 * Gives each message to the log, the label and the accessible name in turn; only the log line gets
 * the redacted form.
 */
#include "widgets/messagelabel.h"

#include "foundation/log.h"
#include "foundation/redact.h"

#include <utility>

namespace velmora::widgets {

MessageLabel::MessageLabel(QString place, QWidget* parent) : WrappingLabel(parent), m_place(std::move(place))
{
    // Markup in a message shows as typed instead of being rendered.
    setTextFormat(Qt::PlainText);
    setMaximumLines(maximumLines);
}

void MessageLabel::say(const QString& message)
{
    if (!message.isEmpty())
        LOG_INFO(m_place + QStringLiteral(": ") + redact::redactedText(message));
    setText(message);
    setAccessibleName(message);  // whole, however much the label shows
}

}  // namespace velmora::widgets
