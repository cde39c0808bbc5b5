#pragma once
// The server keeps a thumbnail next to every uploaded picture, under its file name prefixed "thumbnail_".
// Addresses are derived once per member and remembered for the life of the screen.
#include <QHash>
#include <QString>

namespace velmora {

class MemberThumbnails {
public:
    // The remembered address of the member, else the derived one (remembered); "" for an empty or unusable
    // picture address (not remembered).
    QString thumbnailUrl(const QString& memberId, const QString& pictureUrl);

private:
    QHash<QString, QString> m_byMember;
};

}  // namespace velmora
