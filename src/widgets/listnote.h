#pragma once
// A sentence a list shows in place of rows ("No one is ranked yet."): a label over the list's viewport, as
// tall as the viewport and as wide less a margin on each side, following its size. A screen reader is given
// a list's rows, never what lies over them: while the sentence shows, it is also the list's accessible
// description, so that an empty list says why there too.
#include <QLabel>
#include <QPointer>

class QAbstractItemView;

namespace velmora::widgets {

class ListNote : public QLabel {
    Q_OBJECT
public:
    ListNote(QAbstractItemView* list, int margin);

    // Shows `text` over the list, or, with `shown` false, nothing.
    void say(const QString& text, bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitViewport();

    QPointer<QAbstractItemView> m_list;
    int m_margin;
};

}  // namespace velmora::widgets
