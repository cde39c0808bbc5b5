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

void LoadFailedNote::failed(std::function<void()> retry)
{
    m_retry = std::move(retry);
    show();
}

void LoadFailedNote::loaded()
{
    m_retry = nullptr;
    hide();
}

bool LoadFailedNote::retryIfFailed()
{
    if (!m_retry)
        return false;
    // The note stays until the new answer says how it went; the try is made once.
    const std::function<void()> retry = std::exchange(m_retry, nullptr);
    retry();
    return true;
}

void LoadFailedNote::retryFailedWithin(const QWidget& root)
{
    for (LoadFailedNote* note : root.findChildren<LoadFailedNote*>())
        note->retryIfFailed();
}

}  // namespace velmora::widgets
