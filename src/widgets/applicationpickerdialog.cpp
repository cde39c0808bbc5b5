/*
 * Fills a list with one checkable row per application and reads the choice back from the rows'
 * check states. The dialog keeps its own sorted copy of the applications, and each row carries an
 * index into it, through which searching, checking and collecting find their application. Clicks,
 * Space and setChecked all end in a changed check state, whose signal refreshes the Open button.
 * The search only hides rows, so it never alters a choice.
 */
#include "widgets/applicationpickerdialog.h"

#include "platform/installedapplications.h"
#include "widgets/applicationicon.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::widgets {

namespace {
// Item data slot holding the row's index into m_apps.
constexpr int appIndexRole = Qt::UserRole + 1;
}  // namespace

ApplicationPickerDialog::ApplicationPickerDialog(const platform::InstalledApplications& apps, QWidget* parent)
    : QDialog(parent)
    , m_apps(apps.list())
    , m_searchField(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Select Application"));
    useReadablePlaceholders(this);
    resize(420, 480);
    // Sorted before the rows are made, because they store indexes: reordering m_apps later would
    // make rows stand for other applications. Equal names keep the order in which they were
    // listed.
    std::stable_sort(m_apps.begin(), m_apps.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });

    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setAccessibleName(m_searchField->placeholderText());
    m_searchField->setClearButtonEnabled(true);
    m_list->setAccessibleName(tr("Applications"));
    m_list->setIconSize(QSize(32, 32));
    // The check boxes carry the choice, so there is no highlighted selection beside them; the
    // current row still moves with the keys and is what Space acts on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    for (std::size_t i = 0; i < m_apps.size(); ++i) {
        const auto& app = m_apps[i];
        // A name of several lines shows on one, as every name does, so that its row is as tall as the others.
        auto* item = new QListWidgetItem(applicationIcon(app.icon, app.name, app.bundleId),
                                         oneLine(app.name.isEmpty() ? app.bundleId : app.name), m_list);
        // Not user-checkable: the row toggles itself once per click or Space, wherever on it the click lands,
        // instead of the box toggling and the row toggling it back.
        item->setFlags(Qt::ItemIsEnabled);
        // A list item shows a check box only once it has a check state, so the unchecked state is
        // set explicitly.
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(plainToolTip(app.bundleId));
        item->setData(appIndexRole, qulonglong(i));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_searchField);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttons);

    connect(m_searchField, &QLineEdit::textChanged, this, &ApplicationPickerDialog::filter);
    connect(m_list, &QListWidget::itemClicked, this, &ApplicationPickerDialog::toggle);
    m_list->installEventFilter(this);
    // Connected after the rows are filled, so that filling does not recount the choices for each
    // row; the direct call below sets the button's first state.
    connect(m_list, &QListWidget::itemChanged, this, &ApplicationPickerDialog::updateConfirmButton);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateConfirmButton();
}

// Changing the state emits itemChanged, which updates the Open button; nothing else needs to be
// called.
void ApplicationPickerDialog::toggle(QListWidgetItem* item)
{
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool ApplicationPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A current row hidden by the search is left alone, so Space cannot change a choice the user
    // does not see.
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_list->currentItem()
        && !m_list->currentItem()->isHidden()) {
        // A held Space ticks or clears the row once.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            toggle(m_list->currentItem());
        // Consumed for repeats too, so the list's own handling of Space never runs for a visible
        // current row.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<platform::AppIdentity> ApplicationPickerDialog::selectedApplications() const
{
    std::vector<platform::AppIdentity> chosen;
    for (int row = 0; row < m_list->count(); ++row) {
        const auto* item = m_list->item(row);
        // Hidden rows count as well: tick one application, search for another, and the first is
        // still returned.
        if (item->checkState() == Qt::Checked)
            chosen.push_back(m_apps[item->data(appIndexRole).toULongLong()]);
    }
    return chosen;
}

std::vector<platform::AppIdentity> ApplicationPickerDialog::visibleApplications() const
{
    std::vector<platform::AppIdentity> visible;
    for (int row = 0; row < m_list->count(); ++row) {
        const auto* item = m_list->item(row);
        if (!item->isHidden())
            visible.push_back(m_apps[item->data(appIndexRole).toULongLong()]);
    }
    return visible;
}

// Applies to every row with this id, hidden or not; an unknown id changes nothing.
void ApplicationPickerDialog::setChecked(const QString& bundleId, bool checked)
{
    for (int row = 0; row < m_list->count(); ++row) {
        auto* item = m_list->item(row);
        if (m_apps[item->data(appIndexRole).toULongLong()].bundleId == bundleId)
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void ApplicationPickerDialog::filter(const QString& text)
{
    // Surrounding blanks are ignored, so a search of spaces alone shows all rows again.
    const QString needle = text.trimmed();
    for (int row = 0; row < m_list->count(); ++row) {
        auto* item = m_list->item(row);
        const auto& app = m_apps[item->data(appIndexRole).toULongLong()];
        const bool match = needle.isEmpty() || app.name.contains(needle, Qt::CaseInsensitive) ||
                           app.bundleId.contains(needle, Qt::CaseInsensitive);
        item->setHidden(!match);
    }
}

void ApplicationPickerDialog::updateConfirmButton()
{
    // Counted afresh from the rows at each change, so no separate counter can drift from the check
    // boxes. With two ticked the button reads "Open (2)"; with none it is disabled and loses the
    // number.
    const std::size_t chosen = selectedApplications().size();
    QPushButton* open = m_buttons->button(QDialogButtonBox::Open);
    open->setEnabled(chosen > 0);
    open->setText(chosen > 0 ? tr("Open (%1)").arg(chosen) : tr("Open"));
}

}  // namespace velmora::widgets
