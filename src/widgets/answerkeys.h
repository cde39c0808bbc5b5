#pragma once
// The arrows in a question: Left and Up move the keys to the answer before, Right and Down to the answer
// after (among the answers shown and enabled, without wrapping), and go no further, so that an arrow
// neither leaves the question nor switches what lies under it.
#include <QList>

#include <initializer_list>

class QAbstractButton;

namespace velmora::widgets {

// `answers` from left to right; the arrows are taken from the moment this is called.
void moveArrowsAmongAnswers(std::initializer_list<QAbstractButton*> answers);
void moveArrowsAmongAnswers(const QList<QAbstractButton*>& answers);

}  // namespace velmora::widgets
