#include "ui/store/stalelistnote.h"

#include "foundation/enums.h"
#include "widgets/errormessageview.h"

#include <QBoxLayout>

namespace velmora::storeui {

const QString StaleListNote::sentence = QStringLiteral("Could not update: what you see may be out of date.");

StaleListNote::StaleListNote(QWidget* list, QString notLoadedSentence, QString notAskedSentence, QWidget* parent)
    : QLabel(sentence, parent), m_list(list), m_notLoadedSentence(std::move(notLoadedSentence)),
      m_notAskedSentence(std::move(notAskedSentence))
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
    say(m_notLoadedSentence, earlierListShown);
}

void StaleListNote::markStale(bool earlierListShown) { say(m_notAskedSentence, earlierListShown); }

void StaleListNote::say(const QString& notLoadedSentence, bool earlierListShown)
{
    setText(earlierListShown ? sentence : notLoadedSentence);
    placeInList(!earlierListShown);
    show();
}

void StaleListNote::listAsked()
{
    // The list's area shows one thing at a time: the sign drawn over the sentence would hide both.
    if (m_listHidden)
        hide();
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
    placeInList(false);
    hide();
}

void StaleListNote::placeInList(bool inPlace)
{
    // In the list's place the note fills the list's room, its sentence in the middle; over a list it is
    // one line at the top.
    if (auto* layout = parentWidget() ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr)
        layout->setStretchFactor(this, inPlace ? 1 : 0);
    if (!m_list || inPlace == m_listHidden)
        return;
    m_list->setVisible(!inPlace);
    m_listHidden = inPlace;
}

}  // namespace velmora::storeui
