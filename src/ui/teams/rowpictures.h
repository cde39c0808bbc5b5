#pragma once
// The pictures of painted rows: each address loaded once, when a row first asks for it, and kept at the
// rows' avatar size.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>

namespace velmora {

// Loads a picture to show at `shown` pixels; `done` gets a null image when it cannot be had.
using MemberPictureLoader = std::function<void(const QUrl& url, QSize shown, std::function<void(QImage)> done)>;

class RowPictures : public QObject {
    Q_OBJECT
public:
    // The avatar's side in points.
    static constexpr int side = 32;

    explicit RowPictures(MemberPictureLoader loader, QObject* parent = nullptr);
    // The picture once loaded, else a null image (and the load is started once).
    QImage picture(const QString& address);
    // Forgets every picture, and the loads under way: what they bring is dropped, and each picture is loaded
    // anew when next asked for (at a change of sign-in: nothing asked for one sign-in shows for another).
    void forget();

Q_SIGNALS:
    void pictureArrived();

private:
    MemberPictureLoader m_loader;
    QHash<QString, QImage> m_pictures;
    QSet<QString> m_requested;
    unsigned m_generation = 0;  // moves at each forget()
};

}  // namespace velmora
