#pragma once
// What a widget paints, recorded instead of drawn: each text run that shows with its place and font, and the place of
// everything else (pictures, shapes, fills). Lets a check see the texts that views paint themselves,
// such as the rows of a list, which no child widget holds.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QWidget;

namespace velmora::widgets {

struct PaintedItems {
    struct Text {
        QString text;
        QRectF area;  // in the widget's coordinates
        QFont font;
        QColor colour;  // the pen's
    };
    std::vector<Text> texts;
    std::vector<QRectF> shapes;  // everything else, in the widget's coordinates
};

// Paints `widget` (without its children) into a recorder and answers what it painted.
PaintedItems recordPainting(QWidget* widget);

}  // namespace velmora::widgets
