#include "widgets/controlhelpers.h"

#include "widgets/private/placeholderlabel.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace velmora::widgets {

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
    labelPalette.setColor(QPalette::WindowText, color);
    labelPalette.setColor(QPalette::Text, color);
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

}  // namespace velmora::widgets
