#pragma once
// Whether a control shows that it holds the keyboard focus, as a user sees it: its picture with the focus
// against its picture without, given the focus the way the program gives it (not by Tab). The change must
// stand out (3:1, as any part of a control a user must see) and go round the control: a frame, not a dot.
#include "widgets/readablecolour.h"

#include <QAccessible>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace velmora::testsupport {

// Empty when `control` shows a focus mark; else what is wrong. Its window must be shown and active.
inline QString focusMarkFault(QWidget* control)
{
    control->clearFocus();
    const QImage without = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->setFocus(Qt::OtherFocusReason);
    if (!control->hasFocus())
        return QStringLiteral("does not take the focus");
    const QImage with = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (with.size() != without.size())
        return QStringLiteral("changes its size with the focus");
    QRect changed;
    int count = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (widgets::contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))) < 3.0)
                continue;
            changed |= QRect(x, y, 1, 1);
            ++count;
        }
    }
    if (count == 0)
        return QStringLiteral("looks the same with and without the focus");
    if (changed.width() < with.width() * 7 / 10 || changed.height() < with.height() * 7 / 10)
        return QStringLiteral("marks only %1x%2 of its %3x%4 pixels")
            .arg(changed.width()).arg(changed.height()).arg(with.width()).arg(with.height());
    if (count < (changed.width() + changed.height()))
        return QStringLiteral("marks only %1 pixels round it").arg(count);
    return {};
}

// focusMarkFault() of every control under `root` that Tab can reach now (shown and enabled), one
// "name: fault" each; empty when all show the focus.
inline QStringList focusMarkFaults(QWidget* root)
{
    QStringList found;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible() || !control->isEnabled()
            || control->focusProxy())
            continue;
        const QString fault = focusMarkFault(control);
        if (fault.isEmpty())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        found << QStringLiteral("%1 \"%2\": %3").arg(QString::fromLatin1(control->metaObject()->className()), name, fault);
    }
    return found;
}

}  // namespace velmora::testsupport
