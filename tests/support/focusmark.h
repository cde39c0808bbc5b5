#pragma once
// Whether a control shows that it holds the keyboard focus, as a user sees it: its picture with the focus
// against its picture without, given the focus the way the program gives it (not by Tab). The change must
// stand out (3:1, as any part of a control a user must see) and go round the control: a frame, not a dot.
// And whether every stop of a screen has a name for screen readers.
#include "widgets/readablecolour.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace velmora::testsupport {

// The part of `control` that must show the focus: all of it, or for a list the row the keys are on.
inline QRect markedPart(QWidget* control)
{
    if (auto* list = qobject_cast<QAbstractItemView*>(control); list && list->currentIndex().isValid())
        return list->visualRect(list->currentIndex()).translated(list->viewport()->pos()) & control->rect();
    return control->rect();
}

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
    const qreal scale = qreal(with.width()) / std::max(control->width(), 1);  // the picture's pixels per point
    const QSize part = (QSizeF(markedPart(control).size()) * scale).toSize();
    if (changed.width() < part.width() * 7 / 10 || changed.height() < part.height() * 7 / 10)
        return QStringLiteral("marks only %1x%2 of its %3x%4 pixels")
            .arg(changed.width()).arg(changed.height()).arg(part.width()).arg(part.height());
    if (count < (changed.width() + changed.height()))
        return QStringLiteral("marks only %1 pixels round it").arg(count);
    return {};
}

// What is wrong with each stop under `root` that Tab can reach now (shown and enabled): a stop without a
// name for screen readers, and focusMarkFault(); one "class \"name\": fault" each, empty when every stop is
// named and shows the focus. An area with nothing to operate must take no focus at all.
inline QStringList focusMarkFaults(QWidget* root)
{
    QStringList found;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible() || !control->isEnabled()
            || control->focusProxy())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        QString describe = QString::fromLatin1(control->metaObject()->className());
        if (!control->objectName().isEmpty())
            describe += QLatin1Char(' ') + control->objectName();
        describe += QStringLiteral(" \"%1\": ").arg(name);
        if (name.trimmed().isEmpty())
            found << describe + QStringLiteral("has no name for screen readers");
        if (const QString fault = focusMarkFault(control); !fault.isEmpty())
            found << describe + fault;
    }
    return found;
}

}  // namespace velmora::testsupport
