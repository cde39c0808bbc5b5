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
// "Yes" and "No", run modally; true for "Yes".
bool showConfirmAlert(const QString& messageText, const QString& informativeText, QWidget* parent = nullptr);
// Two buttons in the given order, modal to `window` (the active window when null); returns at once and
// later calls `completion` with true exactly when the first button ended the alert.
void showSheetAlert(const QString& messageText, const QString& informativeText, const QString& firstButtonTitle,
                    const QString& secondButtonTitle, std::function<void(bool)> completion,
                    QWidget* window = nullptr);
// The application picker ("Select Application"): several applications at once; none when cancelled.
std::optional<std::vector<platform::AppIdentity>> selectApplications(const platform::InstalledApplications& apps,
                                                                     QWidget* parent = nullptr);
// "Select Profile Picture": one jpg, jpeg or png file; none when cancelled.
std::optional<QStringList> selectProfilePicture(QWidget* parent = nullptr);

}  // namespace velmora::widgets
