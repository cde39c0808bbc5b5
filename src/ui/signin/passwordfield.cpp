#include "ui/signin/passwordfield.h"

#include "widgets/controlhelpers.h"

#include <QLineEdit>

namespace velmora {

QLineEdit* makePasswordField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 9679; }"));
    // A field with a style sheet of its own does not take its placeholder colour from the screen.
    widgets::useReadablePlaceholders(field);
    field->setAccessibleName(QStringLiteral("Password"));
    field->setPlaceholderText(QStringLiteral("Password"));
    return field;
}

void showPasswordInPlain(QLineEdit* field, bool plain)
{
    field->setEchoMode(plain ? QLineEdit::Normal : QLineEdit::Password);
}

}  // namespace velmora
