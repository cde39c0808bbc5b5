#pragma once
// What a screen reader can reach of a window: every text (name, description, value) of the accessible
// objects found by going down from the window's own, as an assistive technology walks the tree.
#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace velmora::testsupport {

inline void collectAccessibleTexts(QAccessibleInterface* node, QStringList& texts, int depth = 0)
{
    if (!node || !node->isValid() || depth > 40)
        return;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        if (const QString text = node->text(kind); !text.isEmpty())
            texts << text;
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessibleTexts(node->child(i), texts, depth + 1);
}

// Whether `sentence` is said by some object reached from `widget`'s window.
inline bool reachesScreenReaders(const QWidget* widget, const QString& sentence)
{
    QStringList texts;
    collectAccessibleTexts(QAccessible::queryAccessibleInterface(widget->window()), texts);
    return texts.contains(sentence);
}

}  // namespace velmora::testsupport
