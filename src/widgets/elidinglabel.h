#pragma once
#include <QFontMetrics>
#include <QLabel>

namespace velmora::widgets {

// A one-line label for texts of any length (names the user chose): it never asks its window for more
// width than it has; its text is drawn by the rule of a one-line field and isolated (elidedLine() below),
// a text too long for it cut at the end with an ellipsis, and its tooltip then shows the whole text. A name followed by what is said of it
// (setNameAndRest) is shortened in the name alone. Its text stays whole for whoever reads it (a screen
// reader, a test).
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text drawn is cut.
    bool isElided() const;
    // The text as drawn: on one line, shortened to the label's width.
    QString shownText() const;
    // The text `name` followed by `rest` (" with 87%"): a line too short for both shortens the name and
    // shows `rest` whole. A later setText() shows its text as any other.
    void setNameAndRest(const QString& name, const QString& rest);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The text as drawn in `width` pixels.
    QString shownIn(int width) const;

    QString m_name;
    QString m_rest;
};

// `text` on one line, by the rule of a one-line field (widgets/onelinefields.h).
QString oneLine(const QString& text);
// `text` on one line, shortened with an ellipsis to `width` pixels and isolated (shownLine() in
// widgets/onelinefields.h): how every one-line place shows a name, in a label or painted in a list's row.
QString elidedLine(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode = Qt::ElideRight);
// `name` and then `rest` on one line in `width` pixels: only the name is shortened, `rest` shows whole.
QString elidedName(const QFontMetrics& metrics, const QString& name, const QString& rest, int width);

}  // namespace velmora::widgets
