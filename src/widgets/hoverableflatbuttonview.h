#pragma once
#include "widgets/baseview.h"
#include "widgets/loadableview.h"

#include <QString>

class QAbstractButton;

namespace velmora::widgets {

class FlatButton;

// The teams screen's team button: a flat button with an edit button shown while the pointer is over it or
// the keys are on either button, so that the keyboard reaches it too (Tab from the flat button, Shift+Tab
// from what follows). Any move of the keys elsewhere hides it again (Tab, a click, the program moving them
// to the tab bar), except one to another window or a menu, or to a question that covers the row until it
// hands the keys back.
class HoverableFlatButtonView : public BaseView, public LoadableView {
    Q_OBJECT
public:
    explicit HoverableFlatButtonView(QWidget* parent = nullptr);

    FlatButton* buttonToAdd() const { return m_buttonToAdd; }
    QAbstractButton* editButton() const { return m_editButton; }
    bool enableEditButton = true;
    QString teamId;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditButton();

    FlatButton* m_buttonToAdd = nullptr;
    QAbstractButton* m_editButton = nullptr;
    bool m_hovered = false;
    bool m_keysOn = false;
};

}  // namespace velmora::widgets
