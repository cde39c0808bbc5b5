/*
 * Lays out plain screens that show a bold title in the middle and, when one is given, a
 * word-wrapped description under it; both constructors leave the whole set-up to one helper.
 */
#include "ui/shell/placeholderscreen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

namespace {
void buildTitle(QWidget* screen, const QString& title, QSize size, const QString& description = {})
{
    screen->setObjectName(title);
    screen->resize(size);
    auto* layout = new QVBoxLayout(screen);
    // Matched by the stretch after the texts, so spare height is split evenly above and below
    // them.
    layout->addStretch(1);
    auto* label = new QLabel(title, screen);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    layout->addWidget(label);
    if (!description.isEmpty()) {
        auto* text = new QLabel(description, screen);
        text->setObjectName(QStringLiteral("placeholderDescription"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    layout->addStretch(1);
}
}  // namespace

PlaceholderScreen::PlaceholderScreen(const QString& title, QSize size, const QString& description, QWidget* parent)
    : BaseViewController(parent)
{
    buildTitle(this, title, size, description);
}

// Passes no description, so the helper adds no second label and the title stands alone.
PlaceholderStatsScreen::PlaceholderStatsScreen(const QString& title, QSize size, QWidget* parent)
    : StatsScreen(parent)
{
    buildTitle(this, title, size);
}

}  // namespace velmora
