#include "ui/shell/placeholderscreen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

namespace {
void buildTitle(QWidget* screen, const QString& title, QSize size)
{
    screen->setObjectName(title);
    screen->resize(size);
    auto* layout = new QVBoxLayout(screen);
    auto* label = new QLabel(title, screen);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
}  // namespace

PlaceholderScreen::PlaceholderScreen(const QString& title, QSize size, QWidget* parent)
    : BaseViewController(parent)
{
    buildTitle(this, title, size);
}

PlaceholderStatsScreen::PlaceholderStatsScreen(const QString& title, QSize size, QWidget* parent)
    : StatsScreen(parent)
{
    buildTitle(this, title, size);
}

}  // namespace velmora
