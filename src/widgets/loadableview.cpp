/*
 * Keeps a process-wide table from names to builder functions, and installs what a builder returns
 * into a view. registerInterface() fills the table; load() looks a name up, runs the builder and
 * replaces the previous contents.
 */
#include "widgets/loadableview.h"

#include <QHash>
#include <QVBoxLayout>

#include <mutex>

namespace velmora::widgets {

namespace {
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}
QHash<QString, LoadableView::InterfaceBuilder>& registry()
{
    static QHash<QString, LoadableView::InterfaceBuilder> builders;
    return builders;
}
}  // namespace

void LoadableView::registerInterface(const QString& name, InterfaceBuilder builder)
{
    std::lock_guard lock(registryMutex());
    registry().insert(name, std::move(builder));
}

bool LoadableView::load(const QString& interfaceName)
{
    // The builder is copied out so that it runs without the lock. A builder may therefore create
    // other views that register or load; std::mutex isn't recursive, so that would deadlock under
    // the lock.
    InterfaceBuilder builder;
    {
        std::lock_guard lock(registryMutex());
        builder = registry().value(interfaceName);
    }
    if (!builder)
        return false;
    QWidget* contents = builder(m_self);
    if (!contents)
        return false;

    QLayout* layout = m_self->layout();
    if (!layout) {
        layout = new QVBoxLayout(m_self);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (m_mainView) {
        layout->removeWidget(m_mainView);
        m_mainView->hide();
        // Deferred, so a load() started from within the old contents doesn't destroy a widget
        // whose code is still running.
        m_mainView->deleteLater();
    }
    contents->setParent(m_self);
    layout->addWidget(contents);
    m_mainView = contents;
    return true;
}

}  // namespace velmora::widgets
