#pragma once
// The program's standard dialogs. Main thread only.
#include "platform/appidentity.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velmora::platform {
class InstalledApplications;
}

namespace velmora::widgets {

// A warning-style alert with one button, run modally.
void showInfoAlert(const QString& messageText, const QString& informativeText, QWidget* parent = nullptr);
// A question before a step that deletes, sends or discards: the step's answer and the safe one, which keeps,
// cancels or sends nothing. It opens with the keys and the default on the safe answer, as the questions that
// lie inside the window do, so that a Return meant for what asked, or pressed once more, changes nothing; the
// step's answer is one arrow or Tab away, and the arrows move between the answers and no further.
struct Question {
    QString message;
    QString informative;
    QString stepTitle;  // "Yes", "Send Now"
    QString safeTitle;  // "No", "Cancel"
};
// Run modally; true exactly when the step's answer ended it.
bool askAndWait(const Question& question, QWidget* parent = nullptr);
// Modal to `window` (the active window when null); returns at once and later calls `answered` with true
// exactly when the step's answer ended it.
void ask(const Question& question, std::function<void(bool)> answered, QWidget* window = nullptr);
// The application picker ("Select Application"): several applications at once; none when cancelled.
std::optional<std::vector<platform::AppIdentity>> selectApplications(const platform::InstalledApplications& apps,
                                                                     QWidget* parent = nullptr);
// "Select Profile Picture": one jpg, jpeg or png file; none when cancelled.
std::optional<QStringList> selectProfilePicture(QWidget* parent = nullptr);

}  // namespace velmora::widgets
