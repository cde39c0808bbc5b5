#include "platform/linux/keyboardfocus.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace velmora::platform {

std::optional<XClientIds> XClientIds::ofQtOn(const QString& displayName)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !x11->display())
        return std::nullopt;
    if (QString::fromLocal8Bit(DisplayString(x11->display())) != displayName)
        return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(x11->connection());
    if (!setup)
        return std::nullopt;
    return XClientIds{setup->resource_id_base, setup->resource_id_mask};
}

KeyboardFocus::Holder KeyboardFocus::holder()
{
    if (m_holder)
        return *m_holder;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display, &focus, &revertTo);
    if (focus == PointerRoot)
        m_holder = Holder::UnderThePointer;
    else
        m_holder = m_program && m_program->created(focus) ? Holder::OurWindow : Holder::Elsewhere;
    return *m_holder;
}

}  // namespace velmora::platform
