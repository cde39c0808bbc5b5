/*
 * Turns product data into what the store's views show: texts for points and dates, and pictures
 * cut to size. showPicture marks a view with the address it should show, then takes the cut
 * picture from a shared cache or puts up a placeholder and starts a load. When the load answers,
 * the picture is cut and cached, and shown only if the view still carries that address. A small
 * event filter also divides the height between a picture and the description under it.
 */
#include "ui/store/storeviewparts.h"

#include "foundation/countednoun.h"
#include "server/imageloader.h"
#include "server/serverfigures.h"
#include "widgets/controlhelpers.h"
#include "widgets/imageview.h"
#include "widgets/wrappinglabel.h"

#include <QLabel>

#include <QCache>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace velmora::storeui {

namespace {

// Holds the address a view should show now, so that a late answer for an earlier one can be told
// apart.
const char* const kPictureUrlProperty = "storePictureUrl";

// Pictures already cut to their size, by size and address (main thread only): a grid shown again, after a
// purchase or on the next visit, shows them at once instead of reading, decoding and scaling each anew.
constexpr int kScaledPicturesKiB = 48 * 1024;

QCache<QString, QImage>& scaledPictures()
{
    // The limit is in KiB, as are the costs given on insertion, so it comes to 48 MiB. Beyond it
    // QCache drops the entries used least recently.
    static QCache<QString, QImage> cache(kScaledPicturesKiB);
    return cache;
}

QString scaledPictureKey(const QString& address, QSize size)
{
    // The size is part of the key: one address shown at 40x40 and at 200x200 makes two entries.
    return QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + address;
}

void keepScaledPicture(const QString& key, const QImage& image)
{
    // The cache owns the new QImage, which shares its pixels with `image`. A 40x40 picture of 4
    // bytes a pixel has 6400 bytes and costs 6; one under 1024 bytes still costs 1, so none is
    // free.
    scaledPictures().insert(key, new QImage(image), std::max<int>(1, int(image.sizeInBytes() / 1024)));
}

// Fills the whole size and cuts the overhang evenly. A 200x100 picture for 40x40 is scaled to
// 80x40 and copied from x = 20, y = 0.
QImage coverCrop(const QImage& image, QSize size)
{
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height());
}

void setText(QLabel* label, const QString& text, bool withToolTip)
{
    if (!label)
        return;
    label->setText(text);
    if (withToolTip)
        widgets::setPlainToolTip(label, text);
}

}  // namespace

// Each size is drawn once and then served from the hash.
QImage placeholderPicture(QSize size)
{
    static QHash<QSize, QImage> drawn;
    if (const auto found = drawn.constFind(size); found != drawn.constEnd())
        return *found;
    // An empty size is drawn as 64x64, since nothing can be painted on an empty image, but kept
    // under the size asked for.
    QImage image(size.isEmpty() ? QSize(64, 64) : size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xD8, 0xDC, 0xE1));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xB8, 0xBE, 0xC6));
    // For 40x40 the circle is 20 across and starts at 10, 10.
    const int diameter = std::min(image.width(), image.height()) / 2;
    painter.drawEllipse(QRect((image.width() - diameter) / 2, (image.height() - diameter) / 2, diameter, diameter));
    painter.end();
    drawn.insert(size, image);
    return image;
}

void forgetScaledPictures() { scaledPictures().clear(); }

int scaledPicturesKept() { return int(scaledPictures().count()); }

QString pointsText(const std::optional<qint64>& points)
{
    return figures::wholeText(points) + QLatin1Char(' ') +
           nounFor(points, QStringLiteral("Point"), QStringLiteral("Points"));
}

bool isWebUrl(const QString& text)
{
    // Strict parsing refuses malformed addresses instead of mending them. A bare "picture.png"
    // then fails for want of a scheme, and a file address for having the wrong one.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString orderDateText(const std::optional<QString>& createdAt)
{
    if (!createdAt)
        return {};
    // Takes exactly three digits of fraction and a zone that is Z or an offset with or without its
    // colon; another form gives an empty text.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{3})(Z|[+-]\d{2}:?\d{2})$)"));
    const auto match = form.match(*createdAt);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     match.captured(7).toInt());
    // The pattern counts digits only: 30 February or hour 25 passes it and is stopped here.
    if (!date.isValid() || !time.isValid())
        return {};
    int offsetSeconds = 0;
    const QString zone = match.captured(8);
    if (zone != QLatin1String("Z")) {
        // With the colon gone both spellings read alike: "-05:30" becomes "-0530", so 5 hours and
        // 30 minutes, and the sign makes it -19800 seconds.
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.mid(3, 2).toInt();
        if (hours > 23 || minutes > 59)
            return {};
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    const QDateTime local = QDateTime(date, time, QTimeZone(offsetSeconds)).toLocalTime();
    // Hours 0 and 12 both show as 12, and 15 shows as 03.
    const int hour12 = local.time().hour() % 12 == 0 ? 12 : local.time().hour() % 12;
    return local.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(" at ")
           + QStringLiteral("%1:%2").arg(hour12, 2, 10, QLatin1Char('0')).arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

void showPicture(widgets::ImageView* view, const std::optional<QString>& url, QSize size, server::ImageLoader& loader)
{
    if (!view)
        return;
    const QString address = url && isWebUrl(*url) ? *url : QString();
    // Set before the cache is asked and even when empty, so that an earlier load still on its way
    // cannot replace what is shown next.
    view->setProperty(kPictureUrlProperty, address);
    const QString key = scaledPictureKey(address, size);
    if (const QImage* scaled = address.isEmpty() ? nullptr : scaledPictures().object(key)) {
        view->setImage(*scaled);
        return;
    }
    // Stays in place when there is no web address or the load brings no picture.
    view->setImage(placeholderPicture(size));
    if (address.isEmpty())
        return;
    QPointer<widgets::ImageView> guard(view);
    loader.load(QUrl(address), size, [guard, address, key, size](QImage image, QString) {
        if (image.isNull())
            return;
        const QImage scaled = coverCrop(image, size);
        // Kept even if the view has gone or moved on, so the next view that wants it need not load
        // it.
        keepScaledPicture(key, scaled);
        if (guard && guard->property(kPictureUrlProperty).toString() == address)
            guard->setImage(scaled);
    });
}

namespace {

// Lowers the picture's height while the description under it has fewer lines than its text, and raises it
// again when the description has more room than it needs: the two share the room their layout leaves them.
class PictureGivingWay : public QObject {
public:
    // The description is the parent, so this filter lives as long as the label it watches and
    // m_description may be a bare pointer. The picture can go earlier and is guarded.
    PictureGivingWay(widgets::ImageView* picture, QSize size, QLabel* description)
        : QObject(description), m_picture(picture), m_size(size), m_description(description)
    {
        description->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_description && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            share();
        // The event is only observed; the label must still handle it.
        return false;
    }

private:
    void share()
    {
        if (!m_picture || m_picture->isHidden())
            return;
        const int room = m_description->height() + m_picture->height();
        const int needed = m_description->heightForWidth(m_description->width());
        // For a 90x90 picture and a room of 150, a text needing 80 leaves it 70. One needing 20
        // would leave 130, held to 90, and one needing 140 would leave 10, held to 30.
        const int height = std::clamp(room - needed, m_size.height() / 3, m_size.height());
        // A new maximum makes the layout run again, which can resize the description and lead back
        // here; an unchanged height ends that round.
        if (height != m_picture->maximumHeight())
            m_picture->setMaximumHeight(height);
    }

    QPointer<widgets::ImageView> m_picture;
    QSize m_size;
    QLabel* m_description;
};

}  // namespace

void givePictureWay(widgets::ImageView* picture, QSize size, QLabel* description)
{
    picture->setPreferredSize(size);
    // The same third that share() uses as its lower bound.
    picture->setMinimumSize(size / 3);
    picture->setMaximumSize(size);
    // Not leaked: the description owns it.
    new PictureGivingWay(picture, size, description);
}

QLabel* productHeading()
{
    auto* heading = new widgets::WrappingLabel;
    heading->setMaximumLines(2);
    return heading;
}

QLabel* productDescription()
{
    auto* description = new widgets::WrappingLabel;
    // Ignored keeps a long text from claiming height in the layout. The label takes what is left,
    // and share() then evens it out with the picture.
    description->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return description;
}

// Fields missing from the product empty their labels, so nothing of a product shown before
// remains. Labels and pictures that are null are passed over.
void fillProductInfo(const ProductFields& fields, const store::Product& product, QSize pictureSize,
                     server::ImageLoader& loader)
{
    setText(fields.name, product.name.value_or(QString()), true);
    setText(fields.description, product.productDescription.value_or(QString()), true);
    setText(fields.price, pointsText(product.price), false);
    showPicture(fields.picture, product.pictureUrl(), pictureSize, loader);
}

}  // namespace velmora::storeui
