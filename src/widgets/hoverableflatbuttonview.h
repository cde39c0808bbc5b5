#pragma once
#include "widgets/baseview.h"
#include "widgets/loadableview.h"

#include <QString>

class QAbstractButton;

namespace velmora::widgets {

class FlatButton;

// The teams screen's team button: a flat button with an edit button shown while the pointer is over it.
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

private:
    FlatButton* m_buttonToAdd = nullptr;
    QAbstractButton* m_editButton = nullptr;
};

}  // namespace velmora::widgets
