// Editing on the profile tab: the full name, the e-mail address (a change waits for its confirmation) and
// the picture. Each commit takes a copy of the signed-in user that serves the whole edit.
#include "foundation/log.h"
#include "foundation/redact.h"
#include "ui/profile/banner.h"
#include "ui/profile/emailaddress.h"
#include "ui/profile/profilescreen.h"
#include "widgets/dialogs.h"
#include "widgets/imageview.h"

#include <QImageReader>
#include <QLineEdit>
#include <QPointer>

namespace velmora::profile {

namespace {
const char* const kEditLog = "userDidEnterText(_:textView:)";
}

void ProfileScreen::userWillStartEditing(widgets::UserProfileTextView*) {}

// Called with the finished text of either line; a view other than the name's is taken for the
// e-mail line. The loader starts here, so each way through the two commits must end in
// busy(false), at once or in the answer to a request.
void ProfileScreen::userDidEnterText(const QString& text, widgets::UserProfileTextView* textView)
{
    busy(true);
    const std::optional<VelmoraUser> copy = m_services.account.activeUser();
    if (textView == m_nameView)
        commitFullName(text, copy);
    else
        commitEmail(text, copy);
}

// Sends a changed name and stores it once the server has accepted it. The copy taken at the commit
// is both what gets updated on success and what the field returns to on failure.
void ProfileScreen::commitFullName(const QString& text, const std::optional<VelmoraUser>& copy)
{
    // A name of nothing but blanks would leave the account without one: nothing is sent, the stored name
    // comes back.
    if (copy && text.trimmed().isEmpty()) {
        busy(false);
        LOG_INFO(QStringLiteral("%1: **** An empty fullname is not sent, the stored one stays").arg(QLatin1String(kEditLog)));
        m_nameView->textField()->setText(copy->fullname.value_or(QString()));
        return;
    }
    // Without a user there is no record to update, and an unchanged name needs no request. The
    // comparison is exact, so a change of capitals alone is sent.
    if (!copy || copy->fullname == std::optional<QString>(text)) {
        busy(false);
        LOG_INFO(QStringLiteral("%1: **** No need to update fullname field ***** because already have the same value")
                     .arg(QLatin1String(kEditLog)));
        return;
    }
    LOG_INFO(QStringLiteral("%1: **** Updating fullname field").arg(QLatin1String(kEditLog)));
    // The answer can arrive after the screen is gone. The log line in it uses captured values
    // alone; everything after the check needs the screen.
    QPointer<ProfileScreen> self(this);
    m_services.requests.updateUserDetails({{QStringLiteral("fullname"), text}}, [self, copy, text](RequestResult result) {
        LOG_INFO(QStringLiteral("%1: update response is - %2")
                     .arg(QLatin1String(kEditLog), redact::redactedText(result.message)));
        if (!self)
            return;
        self->busy(false);
        // A cancelled request only stops the loader: no banner, nothing stored, and the field is
        // left as it is.
        if (result.cancelled)
            return;
        if (result.success) {
            VelmoraUser user = *copy;
            user.fullname = text;
            self->m_services.account.storeUser(user);
            showBanner(QStringLiteral("Name updated successfully."), MessageType::Info);
            return;
        }
        showBanner(result.message, MessageType::Error);
        self->m_nameView->textField()->setText(copy->fullname.value_or(QString()));
    });
}

// Four ways out: the verified address withdraws a waiting change, text that is no address is
// refused, the address already waiting needs no request, and any other is checked with the server
// before the change is asked for.
void ProfileScreen::commitEmail(const QString& text, const std::optional<VelmoraUser>& copy)
{
    const QString typed = text.trimmed();
    if (!copy || typed == copy->email) {
        LOG_INFO(QStringLiteral("%1: **** No need to update email ***** because already have the verified email address")
                     .arg(QLatin1String(kEditLog)));
        clearPendingEmail(copy);
        return;
    }
    LOG_INFO(QStringLiteral("%1: userDidEnterText for email field").arg(QLatin1String(kEditLog)));
    const auto address = emailAddressIn(typed);
    if (!address) {
        busy(false);
        showBanner(QStringLiteral("Invalid email address."), MessageType::Error);
        setEmailFieldBack(copy);
        return;
    }
    // Without a waiting address this compares with an empty text, which an accepted address never
    // equals.
    if (*address == copy->newemailforchange.value_or(QString())) {
        busy(false);
        LOG_INFO(QStringLiteral("%1: **** No need to update email field ***** because already have the same value "
                                "as newemailforchange")
                     .arg(QLatin1String(kEditLog)));
        return;
    }
    QPointer<ProfileScreen> self(this);
    m_services.requests.checkEmailIsFree(*address, [self, copy, address = *address](RequestResult result) {
        if (!self)
            return;
        if (result.cancelled) {
            self->busy(false);
            return;
        }
        if (!result.success) {
            showBanner(result.message, MessageType::Error);
            self->busy(false);
            self->setEmailFieldBack(copy);
            return;
        }
        // The loader stays on between the two requests; the answer to the second one turns it off.
        self->requestEmailChange(address, copy);
    });
}

// Second step of commitEmail, after the address was found free. The copy must hold a user, as it
// is read without a check; commitEmail has returned earlier when there is none.
void ProfileScreen::requestEmailChange(const QString& address, const std::optional<VelmoraUser>& copy)
{
    QPointer<ProfileScreen> self(this);
    m_services.requests.changeEmail(address, [self, copy, address](RequestResult result) {
        if (!self)
            return;
        self->busy(false);
        if (result.cancelled)
            return;
        if (!result.success) {
            showBanner(result.message, MessageType::Error);
            self->setEmailFieldBack(copy);
            return;
        }
        // The verified address stays in `email`; the new one is stored beside it as waiting, which
        // is what showSignedInState later reads to show the notice again.
        VelmoraUser user = *copy;
        user.newemailforchange = address;
        self->m_services.account.storeUser(user);
        self->m_emailView->textField()->setText(address);
        showBanner(QStringLiteral("An email has been sent to ") + address, MessageType::Info);
        self->m_services.account.restartDeviceTokenWait();
        self->m_verificationView->show();
    });
}

// Sends an empty waiting address to the server and, once accepted, hides the notice and puts the
// verified address in the field. Without a copy no record is stored and the field is not touched.
void ProfileScreen::clearPendingEmail(const std::optional<VelmoraUser>& copy)
{
    QPointer<ProfileScreen> self(this);
    m_services.requests.updateUserDetails(
        {{QStringLiteral("newemailforchange"), QString()}}, [self, copy](RequestResult result) {
            LOG_INFO(QStringLiteral("%1: update response is - %2")
                         .arg(QLatin1String(kEditLog), redact::redactedText(result.message)));
            if (!self)
                return;
            self->busy(false);
            if (result.cancelled)
                return;
            if (!result.success) {
                showBanner(result.message, MessageType::Error);
                self->setEmailFieldBack(copy);
                return;
            }
            if (copy) {
                self->m_verificationView->hide();
                VelmoraUser user = *copy;
                user.newemailforchange.reset();
                self->m_services.account.storeUser(user);
                self->m_emailView->textField()->setText(user.email);
            }
            showBanner(QStringLiteral("Email updated successfully."), MessageType::Info);
        });
}

// After a refused address the field shows the one address the account is sure of: the verified one, also
// while another waits for its confirmation (the notice says so).
void ProfileScreen::setEmailFieldBack(const std::optional<VelmoraUser>& copy)
{
    if (copy)
        m_emailView->textField()->setText(copy->email);
}

// Nothing chosen, or an empty choice, goes back to the caller as it is. A file is refused here if
// its format cannot be read; that test does not decode the whole picture, so
// userDidChangeProfilePicture still has to check the decoded image.
std::optional<QStringList> ProfileScreen::choosePicture()
{
    const auto chosen = m_services.pictureChooser ? m_services.pictureChooser() : widgets::selectProfilePicture(this);
    if (!chosen || chosen->isEmpty())
        return chosen;
    QImageReader reader(chosen->first());
    if (!reader.canRead()) {
        showBanner(kUnreadablePicture, MessageType::Error);
        return std::nullopt;
    }
    return chosen;
}

// Uploads the chosen picture while the view shows it, and undoes the view on failure.
void ProfileScreen::userDidChangeProfilePicture(const std::optional<QString>& path)
{
    if (!path)
        return;
    QImageReader reader(*path);
    // Applies the orientation stored in the file; otherwise a photo taken sideways would be
    // uploaded sideways.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        showBanner(kUnreadablePicture, MessageType::Error);
        m_pictureView->profileImageView()->setImage(m_userPicture);
        return;
    }
    busy(true);
    QPointer<ProfileScreen> self(this);
    // Kept for the way back: m_userPicture could change before the answer comes.
    const QImage before = m_userPicture;
    m_services.requests.uploadPicture(picture, [self, before](RequestResult result) {
        if (!self)
            return;
        self->busy(false);
        if (result.cancelled)
            return;
        if (result.success) {
            // The uploaded picture becomes the one a later failed change returns to; the reload
            // then fetches the record that belongs to it.
            self->m_userPicture = self->m_pictureView->profileImageView()->image();
            self->m_services.account.reloadUser();
            showBanner(result.message, MessageType::Info);
            return;
        }
        showBanner(result.message, MessageType::Error);
        // The user's picture comes back, not the placeholder.
        self->m_pictureView->profileImageView()->setImage(before);
    });
}

// An open name or address line is closed before the picture is edited.
void ProfileScreen::userDidClickEditProfilePicture() { endEditing(); }

}  // namespace velmora::profile
