#include "widgets/dialogs.h"

#include "widgets/applicationpickerdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace velmora::widgets {

namespace {
// The alert's texts (often a server's message) show as written, never read as markup or links.
void usePlainTexts(QMessageBox& alert)
{
    alert.setTextFormat(Qt::PlainText);
    for (QLabel* label : alert.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}
}  // namespace

void showInfoAlert(const QString& messageText, const QString& informativeText, QWidget* parent)
{
    QMessageBox alert(QMessageBox::Warning, messageText, messageText, QMessageBox::Ok, parent);
    alert.setInformativeText(informativeText);
    usePlainTexts(alert);
    alert.exec();
}

bool showConfirmAlert(const QString& messageText, const QString& informativeText, QWidget* parent)
{
    QMessageBox alert(QMessageBox::Warning, messageText, messageText, QMessageBox::NoButton, parent);
    alert.setInformativeText(informativeText);
    usePlainTexts(alert);
    auto* yes = alert.addButton(QObject::tr("Yes"), QMessageBox::AcceptRole);
    alert.addButton(QObject::tr("No"), QMessageBox::RejectRole);
    alert.setDefaultButton(yes);
    alert.exec();
    return alert.clickedButton() == yes;
}

void showSheetAlert(const QString& messageText, const QString& informativeText, const QString& firstButtonTitle,
                    const QString& secondButtonTitle, std::function<void(bool)> completion, QWidget* window)
{
    if (!window)
        window = QApplication::activeWindow();
    auto* alert = new QMessageBox(QMessageBox::Warning, messageText, messageText, QMessageBox::NoButton, window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setInformativeText(informativeText);
    usePlainTexts(*alert);
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    auto* first = alert->addButton(firstButtonTitle, QMessageBox::AcceptRole);
    alert->addButton(secondButtonTitle, QMessageBox::RejectRole);
    alert->setDefaultButton(first);
    QObject::connect(alert, &QMessageBox::finished, alert, [alert, first, completion = std::move(completion)] {
        if (completion)
            completion(alert->clickedButton() == first);
    });
    alert->open();
}

std::optional<std::vector<platform::AppIdentity>> selectApplications(const platform::InstalledApplications& apps,
                                                                     QWidget* parent)
{
    ApplicationPickerDialog picker(apps, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    auto chosen = picker.selectedApplications();
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

std::optional<QStringList> selectProfilePicture(QWidget* parent)
{
    QFileDialog chooser(parent, QObject::tr("Select Profile Picture"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(QObject::tr("Pictures (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"));
    chooser.setOption(QFileDialog::ReadOnly);  // no new folders
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return std::nullopt;
    return chooser.selectedFiles();
}

}  // namespace velmora::widgets
