/*
 * Builds a small styled frame in one of two forms, chosen at construction. The day form creates
 * four empty labels and leaves filling them to whoever holds the frame; the no-data form returns
 * early, so the four public label pointers stay null and must not be used there.
 */
#include "ui/stats/graphhover.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

GraphHover::GraphHover(Kind kind, QWidget* parent) : QFrame(parent)
{
    setObjectName(kind == Kind::Day ? QStringLiteral("graphHoverView") : QStringLiteral("noDataHoverView"));
    setStyleSheet(QStringLiteral("velmora--GraphHover { background: rgba(20, 24, 38, 230); border-radius: 4px; }"
                                 "QLabel { color: white; font-size: 11px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    if (kind == Kind::NoData) {
        layout->addWidget(new QLabel(QStringLiteral("No activity"), this));
        resize(77, 24);
        return;
    }
    for (QLabel** field : {&monthInfoField, &activeTimeInfoField, &pointsInfoField, &prodInfoField}) {
        *field = new QLabel(this);
        layout->addWidget(*field);
    }
    resize(77, 72);
}

}  // namespace velmora
