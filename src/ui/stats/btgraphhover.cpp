/*
 * Lays out a small dark box with a round mark and a title above the hours; its user fills the
 * texts, sets the colour and shows it.
 */
#include "ui/stats/btgraphhover.h"

#include "ui/stats/statsfont.h"

#include <QGridLayout>
#include <QLabel>

namespace velmora {

BTGraphHover::BTGraphHover(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("BTGraphHover"));
    // The selector names this object, so the background does not reach the labels, which are
    // frames too.
    setStyleSheet(QStringLiteral("#BTGraphHover { background: #1F262F; border-radius: 6px; }"
                                 "QLabel { color: white; }"));
    graphTypeIndicator = new QFrame(this);
    graphTypeIndicator->setFixedSize(10, 10);
    graphTitle = new QLabel(this);
    graphTitle->setFont(statsFont(12));
    hoverText = new QLabel(this);
    hoverText->setFont(statsFont(13));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setHorizontalSpacing(6);
    layout->addWidget(graphTypeIndicator, 0, 0, Qt::AlignVCenter);
    layout->addWidget(graphTitle, 0, 1);
    layout->addWidget(hoverText, 1, 1);
    // A fixed size also gives a true width before the first show, which the placing code needs to
    // choose a side.
    setFixedSize(185, 52);  // room for the longest title, "Team - Individual work"
    hide();
}

void BTGraphHover::setIndicatorColor(const QColor& color)
{
    // A radius of 5 on the 10-pixel square makes a circle.
    graphTypeIndicator->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(color.name()));
}

}  // namespace velmora
