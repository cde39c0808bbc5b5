/*
 * Serves square row pictures from a cache keyed by address: a miss starts one load and returns a
 * null image, and the arriving picture is cropped, stored and signalled, so that rows can ask
 * again.
 */
#include "ui/teams/rowpictures.h"

#include <QPointer>

namespace velmora {

RowPictures::RowPictures(MemberPictureLoader loader, QObject* parent) : QObject(parent), m_loader(std::move(loader)) {}

QImage RowPictures::picture(const QString& address)
{
    if (address.isEmpty())
        return {};
    if (const auto found = m_pictures.constFind(address); found != m_pictures.constEnd())
        return *found;
    if (m_loader && !m_requested.contains(address)) {
        // Stays set after a failed load, so that address is not tried again until forget().
        m_requested.insert(address);
        QPointer<RowPictures> self(this);
        m_loader(QUrl(address), QSize(side, side), [self, address, generation = m_generation](QImage image) {
            if (!self || self->m_generation != generation || image.isNull())
                return;
            // Aspect fill: the middle of the picture, scaled to cover the avatar.
            const QImage covering = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // A 100x50 picture becomes 64x32, and the copy starts at x = 16.
            self->m_pictures.insert(address, covering.copy((covering.width() - side) / 2,
                                                           (covering.height() - side) / 2, side, side));
            Q_EMIT self->pictureArrived();
        });
    }
    return {};
}

void RowPictures::forget()
{
    ++m_generation;
    m_pictures.clear();
    m_requested.clear();
}

}  // namespace velmora
