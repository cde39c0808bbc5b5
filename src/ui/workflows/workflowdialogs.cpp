/*
 * Builds the standard modal dialogs, each a function that passes the caller's parent on to the
 * widgets code.
 */
#include "ui/workflows/workflowservices.h"

#include "widgets/dialogs.h"

#include <QObject>

namespace velmora {

WorkflowDialogs WorkflowDialogs::standard(const platform::InstalledApplications& apps)
{
    WorkflowDialogs dialogs;
    // Only a reference to the installed applications is kept, so they must outlive every copy of
    // these dialogs.
    dialogs.chooseApplications = [&apps](QWidget* parent) { return widgets::selectApplications(apps, parent); };
    dialogs.showAlert = [](const QString& message, const QString& informative, QWidget* parent) {
        widgets::showInfoAlert(message, informative, parent);
    };
    dialogs.confirm = [](const QString& message, const QString& informative, QWidget* parent) {
        return widgets::askAndWait({message, informative, QObject::tr("Yes"), QObject::tr("No")}, parent);
    };
    return dialogs;
}

}  // namespace velmora
