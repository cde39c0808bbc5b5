#pragma once
// After a click the keys rest on a control, never on what holds it: a click on a popup's shade or a panel
// that takes the keys on a click only (to keep them from whatever lies under it) leaves them on the button
// or field inside it that had them.
#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora::widgets {

class ClicksKeepKeysOnControls : public QObject {
    Q_OBJECT
public:
    explicit ClicksKeepKeysOnControls(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_clickMovesKeys = false;
    // The control a click just took the keys from, to what holds it.
    QPointer<QWidget> m_takenFrom;
};

}  // namespace velmora::widgets
