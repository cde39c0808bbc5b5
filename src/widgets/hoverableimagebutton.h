#pragma once
#include <QIcon>
#include <QPushButton>

#include <optional>

namespace velmora::widgets {

// A button that shows a hover image and the pointing-hand cursor while the pointer is over it. It shows
// its alternate image while checked. Leaving puts back the images it had when it was first shown (or
// when rememberOriginalImages() was called), even if they were changed in between.
class HoverableImageButton : public QPushButton {
    Q_OBJECT
public:
    explicit HoverableImageButton(QWidget* parent = nullptr);
    explicit HoverableImageButton(const QString& title, QWidget* parent = nullptr);

    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    QIcon alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QIcon& image);

    std::optional<QIcon> originalImage;
    std::optional<QIcon> originalAlternateImage;
    void rememberOriginalImages();

    bool showHandCursor() const { return m_showHandCursor; }
    void setShowHandCursor(bool show);
    std::optional<QIcon> hoverImage() const { return m_hoverImage; }
    void setHoverImage(std::optional<QIcon> image) { m_hoverImage = std::move(image); }

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showCurrentImage();

    QIcon m_image;
    QIcon m_alternateImage;
    std::optional<QIcon> m_hoverImage;
    bool m_showHandCursor = true;
    bool m_remembered = false;
};

}  // namespace velmora::widgets
