/*
 * Turns a picture address into its thumbnail's address by rewriting the last path segment, with a
 * lookup per member in front.
 */
#include "teams/memberthumbnails.h"

#include <QUrl>

namespace velmora {

QString MemberThumbnails::thumbnailUrl(const QString& memberId, const QString& pictureUrl)
{
    if (const auto known = m_byMember.constFind(memberId); known != m_byMember.constEnd())
        return *known;
    if (pictureUrl.isEmpty())
        return {};
    QUrl url(pictureUrl, QUrl::StrictMode);
    const QString path = url.path(QUrl::FullyEncoded);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (!url.isValid() || slash < 0 || slash == path.size() - 1)
        return {};
    // The path was read fully encoded, so it is set back in a mode that keeps its percent escapes:
    // /a/b.png becomes /a/thumbnail_b.png.
    url.setPath(path.left(slash + 1) + QStringLiteral("thumbnail_") + path.mid(slash + 1), QUrl::TolerantMode);
    const QString thumbnail = url.toString(QUrl::FullyEncoded);
    m_byMember.insert(memberId, thumbnail);
    return thumbnail;
}

}  // namespace velmora
