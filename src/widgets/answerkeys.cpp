/*
 * Installs one event filter on a group of buttons, so that an arrow key pressed on one of them
 * moves the focus to a neighbour. The filter object holds the buttons in the given order and looks
 * up the one with the key at each press, so it keeps no current position.
 */
#include "widgets/answerkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace velmora::widgets {

namespace {

class AnswerArrows : public QObject {
public:
    AnswerArrows(const QList<QAbstractButton*>& answers, QObject* parent) : QObject(parent)
    {
        for (QAbstractButton* answer : answers) {
            m_answers.emplace_back(answer);
            // The list must hold no null pointer. Buttons destroyed later are fine, as the guarded
            // pointers then read as null and are skipped.
            answer->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        int step = 0;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Right:
        case Qt::Key_Down: step = 1; break;
        default: return QObject::eventFilter(watched, event);
        }
        const auto at = std::find_if(m_answers.begin(), m_answers.end(),
                                     [watched](const QPointer<QAbstractButton>& answer) { return answer.data() == watched; });
        // With three answers and the middle one disabled, Right on index 0 passes over 1 and
        // focuses 2; Right on index 2 finds nothing and the focus stays.
        for (auto index = (at - m_answers.begin()) + step; index >= 0 && index < qsizetype(m_answers.size());
             index += step) {
            QAbstractButton* next = m_answers[std::size_t(index)];
            if (next && next->isVisible() && next->isEnabled()) {
                next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                break;
            }
        }
        // Taken even when no answer was found, otherwise the button's own arrow handling would
        // move the focus.
        return true;
    }

private:
    std::vector<QPointer<QAbstractButton>> m_answers;
};

}  // namespace

void moveArrowsAmongAnswers(std::initializer_list<QAbstractButton*> answers)
{
    moveArrowsAmongAnswers(QList<QAbstractButton*>(answers));
}

void moveArrowsAmongAnswers(const QList<QAbstractButton*>& answers)
{
    // The filter belongs to the first answer, so it ends with that button, for the whole group.
    if (!answers.isEmpty())
        new AnswerArrows(answers, answers.first());
}

}  // namespace velmora::widgets
