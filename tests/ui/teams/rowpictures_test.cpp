// The pictures of painted rows follow the sign-in: once forgotten, neither a picture kept nor one still on its
// way shows, and each is loaded anew when a row asks again.
#include "ui/teams/rowpictures.h"

#include <QColor>
#include <gtest/gtest.h>

#include <vector>

using namespace velmora;

namespace {

struct AskedPicture {
    QUrl url;
    QSize shown;
    std::function<void(QImage)> done;
};

QImage square(const QColor& colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(RowPictures, aForgottenPictureAndOneStillOnItsWayAreDroppedAndLoadedAnew)
{
    std::vector<AskedPicture> asked;
    RowPictures pictures([&](const QUrl& url, QSize shown, std::function<void(QImage)> done) {
        asked.push_back({url, shown, std::move(done)});
    });
    const QString kept = QStringLiteral("https://pictures.example.test/kept.png");
    const QString onItsWay = QStringLiteral("https://pictures.example.test/late.png");

    EXPECT_TRUE(pictures.picture(kept).isNull());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].shown, QSize(RowPictures::side, RowPictures::side)) << "decoded at the avatar's size";
    asked[0].done(square(Qt::red));
    EXPECT_FALSE(pictures.picture(kept).isNull());
    EXPECT_TRUE(pictures.picture(onItsWay).isNull());
    ASSERT_EQ(asked.size(), 2u);

    pictures.forget();
    asked[1].done(square(Qt::blue));  // the answer to a load asked before
    EXPECT_TRUE(pictures.picture(kept).isNull());
    EXPECT_TRUE(pictures.picture(onItsWay).isNull());
    ASSERT_EQ(asked.size(), 4u) << "each picture is asked for again";
    EXPECT_EQ(asked[2].url, QUrl(kept));
    EXPECT_EQ(asked[3].url, QUrl(onItsWay));
    asked[3].done(square(Qt::green));
    EXPECT_EQ(pictures.picture(onItsWay).pixelColor(0, 0), QColor(Qt::green));
}
