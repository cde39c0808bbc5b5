#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;

namespace velmora::widgets {

class ImageView;

class UserAvatarViewDelegate {
public:
    virtual ~UserAvatarViewDelegate() = default;
    // The file of the newly chosen picture, or none when the picture was deleted.
    virtual void userDidChangeProfilePicture(const std::optional<QString>& path) = 0;
    // The edit button was clicked; called before the picture chooser opens.
    virtual void userDidClickEditProfilePicture() = 0;
};

// The profile-picture control: a round picture with a white border, add, edit and delete buttons that
// come and go with the pointer, and a send-offers check box.
class UserAvatarView : public QWidget {
    Q_OBJECT
public:
    using PictureChooser = std::function<std::optional<QStringList>()>;

    explicit UserAvatarView(QWidget* parent = nullptr);

    ImageView* profileImageView() const { return m_profileImageView; }
    QAbstractButton* deleteButton() const { return m_deleteButton; }
    QAbstractButton* editButton() const { return m_editButton; }
    QAbstractButton* addButton() const { return m_addButton; }
    QCheckBox* sendfOffersButton() const { return m_sendfOffersButton; }
    // Not owned; must outlive the view or be cleared first.
    UserAvatarViewDelegate* delegate = nullptr;
    std::optional<QString> profilePicturePath;
    bool shouldSendOffers = false;
    // -1 keeps the edit button hidden.
    int editButtonTag = 0;
    // The file chooser; the profile-picture dialog by default (tests put their own).
    void setPictureChooser(PictureChooser chooser) { m_pictureChooser = std::move(chooser); }

    virtual void setupAvatarView();

public Q_SLOTS:
    void userDidClickAddButton();
    void userDidClickEditButton();
    void userDidClickDeleteButton();
    void userDidClickSendOffersButton();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageView* m_profileImageView;
    QAbstractButton* m_deleteButton;
    QAbstractButton* m_editButton;
    QAbstractButton* m_addButton;
    QCheckBox* m_sendfOffersButton;
    PictureChooser m_pictureChooser;
};

}  // namespace velmora::widgets
