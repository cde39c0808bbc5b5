#pragma once
#include <QFontMetrics>
#include <QLabel>

namespace velmora::widgets {

// A one-line label for texts of any length (names the user chose): it never asks its window for more
// width than it has; its line breaks are drawn as spaces, a text too long for it is drawn cut at the end
// with an ellipsis, and its tooltip then shows the whole text. Its text stays whole for whoever reads it
// (a screen reader, a test).
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text drawn is cut.
    bool isElided() const;
    // Qt::ElideRight unless told: ElideMiddle keeps what a text ends with (a figure after a name).
    void setElideMode(Qt::TextElideMode mode);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText() const;

    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};

// `text` on one line: its line breaks and tabs as spaces.
QString oneLine(QString text);
// `text` on one line, shortened with an ellipsis to `width` pixels: how every one-line place shows a name,
// in a label or painted in a list's row.
QString elidedLine(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode = Qt::ElideRight);

}  // namespace velmora::widgets
