#pragma once
#include <QLabel>

namespace velmora::widgets {

// A one-line label for texts of any length (names the user chose): it never asks its window for more
// width than it has; a text too long for it is drawn cut at the end with an ellipsis, and its tooltip
// then shows the whole text. Its text stays whole for whoever reads it (a screen reader, a test).
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text drawn is cut.
    bool isElided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText() const;
};

}  // namespace velmora::widgets
