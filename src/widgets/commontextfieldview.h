#pragma once
#include "widgets/baseview.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace velmora::widgets {

class CommonTextFieldViewDelegate {
public:
    virtual ~CommonTextFieldViewDelegate() = default;
    // After every change of the text; true when the text is acceptable.
    virtual bool commonTextFieldDidChange(const QString& fieldName, const QString& text) = 0;
    // When editing ends, whatever ends it.
    virtual void commonTextFieldDidEndEditing(const QString& fieldName, const QString& text) = 0;
};

// A form view around one text field, known to its delegate by its field name.
class CommonTextFieldView : public BaseView {
    Q_OBJECT
public:
    explicit CommonTextFieldView(QWidget* parent = nullptr);

    std::optional<QString> fieldName;
    std::optional<QString> placeholderString;
    QLineEdit* commonTextField() const { return m_commonTextField; }
    // Not owned; must outlive the view or be cleared first.
    CommonTextFieldViewDelegate* delegate = nullptr;

    void setupView() override;
    void focusView() override;

private:
    void textDidChange(const QString& text);
    void textDidEndEditing();

    QLineEdit* m_commonTextField;
};

}  // namespace velmora::widgets
