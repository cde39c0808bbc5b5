#pragma once
// A held Return, Enter, Space or Escape acts once, wherever the keys are: its repeats are dropped, except
// where they type (Space in a text field, Return in a text of several lines).
#include <QObject>

namespace velmora::widgets {

class HeldKeysActOnce : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velmora::widgets
