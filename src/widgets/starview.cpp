/*
 * Shows a star count as small images spread over four row widgets, with a text for none and a
 * label for the excess. showStars rebuilds the images from nothing on each call, while the rows
 * are made once in the constructor and stay.
 */
#include "widgets/starview.h"

#include "widgets/imageview.h"
#include "widgets/widgetimages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::widgets {

namespace {
constexpr int starsPerRowMax = 5;
constexpr int rowCount = 4;
constexpr int starSide = 22;
}  // namespace

StarView::StarView(QWidget* parent)
    : QWidget(parent)
    , m_noStarsTextField(new QLabel(tr("No stars yet"), this))
    , m_starLabel(new QLabel(this))
    , m_starImage(namedImage(QStringLiteral("star-icon"), QSize(64, 64)))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // By reference, as this loop fills m_rows, which has no initial value.
    for (auto*& row : m_rows) {
        row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(2);
        rowLayout->addStretch(1);
        layout->addWidget(row);
    }
    layout->addWidget(m_noStarsTextField, 0, Qt::AlignCenter);
    layout->addWidget(m_starLabel, 0, Qt::AlignCenter);
    m_starLabel->hide();
}

QList<int> StarView::starsPerRow() const
{
    QList<int> counts;
    for (auto* row : m_rows)
        counts.append(int(row->findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly).size()));
    return counts;
}

void StarView::showStars(int count)
{
    // Deleted at once, which also takes the old stars out of the row layouts, so the insert
    // position below and starsPerRow see current stars only.
    for (auto* row : m_rows)
        qDeleteAll(row->findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly));
    m_starLabel->hide();
    m_noStarsTextField->hide();
    if (count == 0) {
        m_noStarsTextField->show();
        return;
    }
    for (int i = 0; i < count; ++i) {
        // With 23 stars the loop ends here at i = 20 and the label reads +3.
        if (i == starsPerRowMax * rowCount) {
            m_starLabel->setText(QStringLiteral("+%1").arg(count - starsPerRowMax * rowCount));
            m_starLabel->show();
            return;
        }
        // Seven stars: 0 to 4 go into the first row, 5 and 6 into the second.
        QWidget* row = m_rows[i / starsPerRowMax];
        auto* star = new ImageView(row);
        star->setImage(m_starImage);
        star->setFixedSize(starSide, starSide);
        auto* rowLayout = static_cast<QHBoxLayout*>(row->layout());
        rowLayout->insertWidget(rowLayout->count() - 1, star);  // before the closing stretch
    }
}

}  // namespace velmora::widgets
