#pragma once
// A masked password field: the password is the field's text, shown as "●"; nothing can be copied or
// dragged out of it while masked.
class QLineEdit;
class QWidget;

namespace velmora {

QLineEdit* makePasswordField(QWidget* parent);
// Switches between the masked and the plain look; the text stays as it is.
void showPasswordInPlain(QLineEdit* field, bool plain);

}  // namespace velmora
