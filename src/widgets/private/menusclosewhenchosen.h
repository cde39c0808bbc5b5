#pragma once
// An item chosen in an open menu closes the menu, as a click on the item does, however it was chosen: a
// screen reader's press through the accessibility interface only triggers the item's action.
#include <QObject>

namespace velmora::widgets {

class MenusCloseWhenChosen : public QObject {
    Q_OBJECT
public:
    explicit MenusCloseWhenChosen(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velmora::widgets
