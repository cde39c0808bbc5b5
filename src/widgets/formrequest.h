#pragma once
// A form's request to the server, from the press that sends it until its answer. Meanwhile the form sends
// nothing more: start() refuses a second request, and Return and Enter pressed in the form's fields or on
// its buttons do nothing, wherever the first press moved the keys. A Return that follows the one that sent,
// or one of those that followed it, within the same-press interval is that press made again, not a new
// one: it does nothing either, also when the answer came in between.
#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <vector>

class QWidget;

namespace velmora::widgets {

class FormRequest : public QObject {
    Q_OBJECT
public:
    // `senders`: the fields and buttons whose Return sends the form's request (a widget counts with what is
    // inside it).
    FormRequest(QObject* parent, std::initializer_list<QWidget*> senders);

    // Marks the request running; false, and nothing changes, when one already runs.
    bool start();
    // The answer came (or will not come here): the form may send again.
    void finish() { m_running = false; }
    bool isRunning() const { return m_running; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isSender(const QObject* watched) const;

    std::vector<QPointer<QWidget>> m_senders;
    bool m_running = false;
    quint64 m_lastReturn = 0;  // the time of the last Return let through to a sender; 0 when unknown
    quint64 m_sentBy = 0;      // the time of the last Return of the burst that sent; 0 when none did
};

}  // namespace velmora::widgets
