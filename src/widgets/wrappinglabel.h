#pragma once
#include <QLabel>
#include <QStringList>

namespace velmora::widgets {

// A plain-text label for texts of any length from outside (descriptions, names): its lines break between
// words, and inside a word too long for a line, so it never asks for more width than it is given. It
// shows at most maximumLines() lines and no more than its height holds; when that leaves some of the text
// out, the last line shown ends with an ellipsis and the tooltip shows the whole text. Its lines stand at
// the top, or in the middle of its height with Qt::AlignVCenter. Its text stays whole for whoever reads it
// (a screen reader, a test).
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    // 0 (the default): as many lines as the text needs.
    void setMaximumLines(int lines);
    int maximumLines() const { return m_maximumLines; }
    // Whether the lines drawn leave some of the text out.
    bool isElided() const;

    // Not when it takes the room its layout leaves it (a vertical policy of Ignored): a layout takes the height
    // for width of a label as the least it needs, and every line of a long text would squeeze what lies beside
    // it (a card's name over its picture).
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Every line of the text laid out in `width` pixels.
    const QStringList& linesFor(int width) const;
    // The lines drawn in the label's present size, the last one shortened when text is left out.
    QStringList shownLines() const;
    // How many lines the label's height and maximumLines() let it draw.
    int roomInLines() const;
    int textWidth() const;

    int m_maximumLines = 0;
    mutable QString m_laidOutText;
    mutable QFont m_laidOutFont;
    mutable int m_laidOutWidth = -1;
    mutable QStringList m_lines;
};

}  // namespace velmora::widgets
