/*
 * Builds and runs the modal dialogs: alerts, yes-or-no questions, the application picker and the
 * picture chooser. Both forms of question share makeQuestion(), which hands back the step's
 * button, and the answer is found by comparing that button with the one clicked. The blocking form
 * owns its alert and returns the result, while the other lets the alert delete itself and reports
 * through a callback. The two choosers return no value when nothing was chosen.
 */
#include "widgets/dialogs.h"

#include "widgets/answerkeys.h"
#include "widgets/applicationpickerdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace velmora::widgets {

namespace {
// The alert's texts (often a server's message) show as written, never read as markup or links.
void usePlainTexts(QMessageBox& alert)
{
    alert.setTextFormat(Qt::PlainText);
    // The informative text sits in a label of its own, which setTextFormat() on the box does not
    // reach, so the callers set that text before they call this.
    for (QLabel* label : alert.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

// The answers as the platform lays them out, from left to right.
QList<QAbstractButton*> answersInRow(const QMessageBox& alert)
{
    QList<QAbstractButton*> row;
    if (auto* box = alert.findChild<QDialogButtonBox*>(); box && box->layout())
        for (int i = 0; i < box->layout()->count(); ++i)
            if (auto* answer = qobject_cast<QAbstractButton*>(box->layout()->itemAt(i)->widget()))
                row << answer;
    // Without a button box or a laid-out row, the alert's own list of buttons stands in, so the
    // arrow keys still get their answers.
    return row.isEmpty() ? alert.buttons() : row;
}

// The question with its step's answer, opening on its safe answer.
QMessageBox* makeQuestion(const Question& question, QWidget* parent, QAbstractButton** step)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, question.message, question.message, QMessageBox::NoButton,
                                  parent);
    alert->setInformativeText(question.informative);
    usePlainTexts(*alert);
    *step = alert->addButton(question.stepTitle, QMessageBox::AcceptRole);
    QPushButton* safe = alert->addButton(question.safeTitle, QMessageBox::RejectRole);
    alert->setDefaultButton(safe);  // and the keys
    // Escape and closing the window count as a click on this button, so they yield false to
    // whoever asked.
    alert->setEscapeButton(safe);
    // This comes after both buttons are added, as the row is read from the layout at this moment.
    moveArrowsAmongAnswers(answersInRow(*alert));
    return alert;
}
}  // namespace

void showInfoAlert(const QString& messageText, const QString& informativeText, QWidget* parent)
{
    QMessageBox alert(QMessageBox::Warning, messageText, messageText, QMessageBox::Ok, parent);
    alert.setInformativeText(informativeText);
    usePlainTexts(alert);
    alert.exec();
}

bool askAndWait(const Question& question, QWidget* parent)
{
    QAbstractButton* step = nullptr;
    std::unique_ptr<QMessageBox> alert(makeQuestion(question, parent, &step));
    alert->exec();
    return alert->clickedButton() == step;
}

void ask(const Question& question, std::function<void(bool)> answered, QWidget* window)
{
    // With no active window either, the alert has no parent and blocks the whole application
    // instead of one window.
    if (!window)
        window = QApplication::activeWindow();
    QAbstractButton* step = nullptr;
    QMessageBox* alert = makeQuestion(question, window, &step);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The clicked button is compared while the alert still exists: finished() is emitted before
    // the deletion on close takes effect. An empty callback is allowed and skipped.
    QObject::connect(alert, &QMessageBox::finished, alert, [alert, step, answered = std::move(answered)] {
        if (answered)
            answered(alert->clickedButton() == step);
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
    // Accepting the picker with nothing selected counts as cancelling, so a returned list is never
    // empty.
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
