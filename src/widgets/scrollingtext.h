#pragma once
#include <QScrollArea>

namespace velmora::widgets {

class WrappingLabel;

// A text from outside that may run to any length (a team's description): its lines break as in a
// WrappingLabel and it is at most `visibleLines` lines high; a longer text scrolls inside, by the wheel,
// and by the keys once Tab has reached it: it is a stop of the Tab chain, under its accessible name, only
// while it has more to show.
class ScrollingText : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollingText(int visibleLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    WrappingLabel* label() const { return m_label; }
    // Whether the text is longer than the lines shown.
    bool scrolls() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The height of the whole text, or of the lines it may show when that is less.
    void fitHeight();

    int m_visibleLines;
    WrappingLabel* m_label;
    bool m_scrolls = false;
};

}  // namespace velmora::widgets
