#pragma once
#include "platform/appidentity.h"

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace velmora::platform {
class InstalledApplications;
}

namespace velmora::widgets {

// Chooses applications among the installed ones: each row shows the name and icon and has a check box;
// the search field narrows the rows by name or id while the choices made stay; several applications can
// be chosen at once. A click anywhere on a row, or Space on the current row, toggles it once; the Open
// button shows how many are chosen.
class ApplicationPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ApplicationPickerDialog(const platform::InstalledApplications& apps, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_searchField; }
    QListWidget* list() const { return m_list; }
    // The checked applications, in the order shown (by name).
    std::vector<platform::AppIdentity> selectedApplications() const;
    // The applications whose rows the search leaves visible, in order.
    std::vector<platform::AppIdentity> visibleApplications() const;
    void setChecked(const QString& bundleId, bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(QListWidgetItem* item);
    void filter(const QString& text);
    void updateConfirmButton();

    std::vector<platform::AppIdentity> m_apps;
    QLineEdit* m_searchField;
    QListWidget* m_list;
    QDialogButtonBox* m_buttons;
};

}  // namespace velmora::widgets
