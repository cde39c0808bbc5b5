#pragma once
#include "widgets/baseview.h"

class QAbstractButton;
class QLineEdit;

namespace velmora::widgets {

class BackgroundView;
class UserProfileTextView;

class UserProfileTextViewDelegate {
public:
    virtual ~UserProfileTextViewDelegate() = default;
    // The view is about to enter edit mode through its edit button.
    virtual void userWillStartEditing(UserProfileTextView* textView) = 0;
    // The user entered `text` (the field's whole text) with Return or the save button.
    virtual void userDidEnterText(const QString& text, UserProfileTextView* textView) = 0;
};

// One editable profile line: white text at rest with an edit button while the pointer is over it or the
// keyboard focus is in it; black text on a rounded white box with a save button while editing.
class UserProfileTextView : public BaseView {
    Q_OBJECT
public:
    explicit UserProfileTextView(QWidget* parent = nullptr);

    BackgroundView* customBackgroundTextView() const { return m_customBackgroundTextView; }
    QAbstractButton* editButton() const { return m_editButton; }
    QAbstractButton* saveButton() const { return m_saveButton; }
    QLineEdit* textField() const { return m_textField; }
    bool enableEditButton = true;
    // Not owned; must outlive the view or be cleared first.
    UserProfileTextViewDelegate* delegate = nullptr;

    void setupView() override;
    virtual void setEditing(bool editing);
    bool isEditing() const;

public Q_SLOTS:
    void userDidClickEditButton();
    void userDidClickSaveButton();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void returnPressed();
    void updateEditButton(bool pointed);
    void setTextColor(const QColor& color);

    BackgroundView* m_customBackgroundTextView;
    QLineEdit* m_textField;
    QAbstractButton* m_editButton;
    QAbstractButton* m_saveButton;
};

}  // namespace velmora::widgets
