#include "widgets/controlhelpers.h"

#include "widgets/private/placeholderlabel.h"
#include "widgets/readablecolour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextDocument>

namespace velmora::widgets {

QColor placeholderShade(const QColor& color, const QColor& base)
{
    return readableShade(color, base, readableContrast + 0.5);
}

void useReadablePlaceholders(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::PlaceholderText, placeholderShade(Qt::gray, palette.color(QPalette::Base)));
    widget->setPalette(palette);
}

void setPlaceholderColor(QLineEdit* field, const QColor& color)
{
    if (!field || field->placeholderText().isEmpty())
        return;
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, Qt::transparent);
    field->setPalette(fieldPalette);

    auto* label = PlaceholderLabel::attach(field);
    QFont font = field->font();
    if (font.pointSizeF() > 1.0)
        font.setPointSizeF(font.pointSizeF() - 1.0);
    label->setFont(font);
    QPalette labelPalette = label->palette();
    const QColor shown = placeholderShade(color, field->palette().color(QPalette::Base));
    labelPalette.setColor(QPalette::WindowText, shown);
    labelPalette.setColor(QPalette::Text, shown);
    label->setPalette(labelPalette);
    label->refresh();
}

void moveCaretToEnd(QLineEdit* field)
{
    if (!field || field->text().isEmpty())
        return;
    field->deselect();
    field->setCursorPosition(int(field->text().size()));
}

void setTitleColor(QAbstractButton* button, const QColor& color, bool underlined)
{
    if (!button)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
    QFont font = button->font();
    font.setUnderline(underlined);
    button->setFont(font);
}

void usePlainText(std::initializer_list<QLabel*> labels)
{
    for (QLabel* label : labels)
        if (label)
            label->setTextFormat(Qt::PlainText);
}

void setPlainToolTip(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setToolTip(plainToolTip(text));
}

QString plainToolTip(const QString& text)
{
    // A tooltip that looks like markup is read as markup; escaped inside a paragraph it shows as written.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void focusIfShown(QWidget* widget, Qt::FocusReason reason)
{
    if (widget && widget->isVisible())
        widget->setFocus(reason);
}

void passFocusToContents(QScrollArea* area)
{
    area->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}

}  // namespace velmora::widgets
