/*
 * Swaps a list for a failure sentence and keeps the function that loads it again. failed() hides
 * the list and stores the retry; loaded() reverses both; retryIfFailed() uses the stored function
 * up.
 */
#include "widgets/loadfailednote.h"

#include <utility>

namespace velmora::widgets {

LoadFailedNote::LoadFailedNote(const QString& what, QWidget* parent) : QLabel(sentence(what), parent)
{
    setObjectName(QStringLiteral("loadFailedText"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAccessibleName(text());
    hide();
}

QString LoadFailedNote::sentence(const QString& what)
{
    return what + tr(" could not be loaded. Come back to this tab to try again.");
}

void LoadFailedNote::standInFor(QWidget* list)
{
    m_list = list;
    // isHidden() is the note's own flag, so a note showing on a covered tab still counts as shown.
    if (m_list && !isHidden())
        m_list->hide();
}

void LoadFailedNote::failed(std::function<void()> retry)
{
    m_retry = std::move(retry);
    if (m_list)
        m_list->hide();
    show();
}

void LoadFailedNote::loaded()
{
    m_retry = nullptr;
    hide();
    if (m_list)
        m_list->show();
}

bool LoadFailedNote::retryIfFailed()
{
    if (!m_retry)
        return false;
    // The try is made once; a new failure says so again.
    const std::function<void()> retry = std::exchange(m_retry, nullptr);
    // Runs before the retry: if that fails at once and calls failed(), the sentence must stay, and
    // loaded() would remove it and clear the new retry.
    loaded();
    retry();
    return true;
}

void LoadFailedNote::retryFailedWithin(const QWidget& root)
{
    for (LoadFailedNote* note : root.findChildren<LoadFailedNote*>())
        note->retryIfFailed();
}

}  // namespace velmora::widgets
