#include "ui/store/stalelistnote.h"

#include "foundation/enums.h"
#include "widgets/errormessageview.h"

namespace velmora::storeui {

const QString StaleListNote::sentence = QStringLiteral("Could not update: what you see may be out of date.");

StaleListNote::StaleListNote(QWidget* parent)
    : QLabel(sentence, parent)
{
    setObjectName(QStringLiteral("staleListNote"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: #F5C26B;"));
    hide();
}

void StaleListNote::loadFailed(const QString& message, bool earlierListShown)
{
    m_failure = message;
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, MessageType::Error, widgets::ErrorMessageView::untilReplaced);
    setVisible(earlierListShown);
}

void StaleListNote::loadSucceeded()
{
    if (!m_failure.isEmpty())
        if (auto* banner = widgets::sharedErrorMessageView())
            banner->withdraw(m_failure);
    reset();
}

void StaleListNote::reset()
{
    m_failure.clear();
    hide();
}

}  // namespace velmora::storeui
