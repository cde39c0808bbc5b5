#pragma once
// A window that waits for an answer (a question, an alert, a chooser) keeps the keys while it is open: when
// the desktop gives them to a window it blocks (a click there, also the second click of a double-click that
// opened it), they go back to it, to the answer that had them, so that Tab, Return and Escape still act.
#include <QObject>

namespace velmora::widgets {

class QuestionsKeepKeys : public QObject {
    Q_OBJECT
public:
    explicit QuestionsKeepKeys(QObject* parent = nullptr);
};

}  // namespace velmora::widgets
