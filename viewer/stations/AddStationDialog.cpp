/*
 * Lets the user search for a place by name and adds the chosen one to the station list file. A
 * search runs through m_search and comes back as a signal, either with places, which fill the
 * list, or with a message for the status line. Adding first compares the place with the stations
 * in the file and appends it only if none lies there; in both cases stationAdded reports the
 * station's position, counted from 0. Row n of the list widget stands for m_places[n], so the two
 * must change together. The dialog stays open after adding, ready for another search.
 */
#include "viewer/stations/AddStationDialog.h"

#include "viewer/forecast/DownloaderAddresses.h"
#include "viewer/forecast/StationPlace.h"
#include "viewer/program/ListFiles.h"
#include "viewer/stations/PlaceNaming.h"
#include "viewer/stations/StationListFile.h"

#include "platform/Error.h"
#include "platform/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString quoted(const QString &text)
{
    return u'„' + text + u'“';
}

// Enter belongs to the control that has the keyboard: in the name field it
// searches, in the list it adds. No button takes it for the whole dialog.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *created = new QPushButton(text, parent);
    created->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    created->setAutoDefault(false);
    created->setDefault(false);
    return created;
}

} // namespace

AddStationDialog::AddStationDialog(const QString &downloaderPath, const QString &stationListPath, QWidget *parent)
      : QDialog(parent), m_downloaderPath(downloaderPath), m_stationListPath(stationListPath)
{
    setObjectName(QStringLiteral("addStationDialog"));
    setWindowTitle(QStringLiteral("Přidat stanici"));
    // Comes before the connections, which need the controls to exist.
    createControls();

    // Enter gets here even while the search button is disabled, so startSearch checks for an empty
    // name itself.
    connect(m_nameEdit, &QLineEdit::returnPressed, this, platform::guarded([this] { startSearch(); }));
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(m_searchButton, &QPushButton::clicked, this, platform::guarded([this] { startSearch(); }));
    connect(m_placeList, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    // Activating an item bypasses the add button and its enabled state, so addChosenPlace checks
    // the row itself.
    connect(m_placeList, &QListWidget::itemActivated, this, platform::guarded([this] { addChosenPlace(); }));
    connect(m_addButton, &QPushButton::clicked, this, platform::guarded([this] { addChosenPlace(); }));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_search, &PlaceSearch::placesFound, this,
            [this](const QList<core::weather::Place> &places) { showPlaces(places); });
    connect(&m_search, &PlaceSearch::failed, this, [this](const QString &message) { showProblem(message); });
    // Closed in any way, with Esc too: a search under way is of no use any more.
    connect(this, &QDialog::finished, &m_search, &PlaceSearch::cancel);
    updateButtons();
}

// The Tab key follows the order of creation: name, search, list, add, close. Moving a control's
// creation changes that order.
void AddStationDialog::createControls()
{
    m_introLabel = new QLabel(
        QStringLiteral("Najděte místo podle jména a přidejte ho do seznamu stanic. Počasí pro ně pak přichází "
                       "ze služby předpovědi podle jeho polohy."),
        this);
    m_introLabel->setObjectName(QStringLiteral("introLabel"));
    m_introLabel->setWordWrap(true);

    m_nameLabel = new QLabel(QStringLiteral("&Jméno místa:"), this);
    m_nameLabel->setObjectName(QStringLiteral("placeNameLabel"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("placeNameEdit"));
    m_nameEdit->setPlaceholderText(QStringLiteral("např. Vsetín"));
    // The label's mnemonic, Alt+J, moves the keyboard to the field through this link.
    m_nameLabel->setBuddy(m_nameEdit);
    m_searchButton = button(QStringLiteral("&Hledat"), "searchButton", this);

    m_placeList = new QListWidget(this);
    m_placeList->setObjectName(QStringLiteral("placeList"));
    m_placeList->setMinimumWidth(m_placeList->fontMetrics().averageCharWidth() * 60);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("searchStatusLabel"));
    m_statusLabel->setWordWrap(true);
    // The status line shows place names and error messages, so characters that look like markup
    // must appear as they are.
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_addButton = button(QStringLiteral("&Přidat"), "addButton", this);
    m_closeButton = button(QStringLiteral("&Zavřít"), "closeButton", this);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_nameEdit, 1);
    nameRow->addWidget(m_searchButton);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_addButton);
    buttonRow->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_introLabel);
    layout->addLayout(nameRow);
    layout->addWidget(m_placeList, 1);
    layout->addWidget(m_statusLabel);
    layout->addLayout(buttonRow);
}

void AddStationDialog::startSearch()
{
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty())
        return;
    // The old places go from both the vector and the widget, so nothing from the last search can
    // be added while the new one runs.
    m_places.clear();
    m_placeList->clear();
    // Set before the search starts, so that it cannot overwrite a message the search brings.
    showStatus(QStringLiteral("Hledám %1…").arg(quoted(name)));
    m_search.start(m_downloaderPath, name);
    updateButtons();
}

void AddStationDialog::showPlaces(const QList<core::weather::Place> &places)
{
    // Kept in the order of the items added below, since addChosenPlace uses the row as an index
    // into it.
    m_places = places;
    for (const core::weather::Place &place : places) {
        // Passing the list as parent both appends the item and hands over its ownership.
        auto *item = new QListWidgetItem(placeLine(place), m_placeList);
        item->setToolTip(item->text());
    }
    // With the first place selected and the keyboard in the list, Enter alone adds it.
    m_placeList->setCurrentRow(0);
    m_placeList->setFocus();
    showStatus(
        places.size() == 1
            ? QStringLiteral("Nalezeno jedno místo. Přidáte ho tlačítkem „Přidat“.")
            : QStringLiteral("Nalezená místa: %1. Vyberte jedno a přidejte ho tlačítkem „Přidat“.").arg(places.size()));
    updateButtons();
}

void AddStationDialog::showProblem(const QString &message)
{
    showStatus(message);
    // Returns the keyboard to the name, so the user can correct it and search again with Enter.
    m_nameEdit->setFocus();
    updateButtons();
}

void AddStationDialog::showStatus(const QString &text)
{
    m_statusLabel->setText(text);
}

// A place the list has already is not added twice: its station is chosen.
void AddStationDialog::addChosenPlace()
{
    const int row = m_placeList->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0 || row >= m_places.size())
        return;
    const core::weather::Place &place = m_places[row];
    // Read from the file at each attempt, so a station added a moment ago in this same dialog is
    // found as well.
    const QList<ListEntry> stations = readListEntries(m_stationListPath);
    // The comparison goes by location, not by name, so a place listed under another name is
    // recognised too.
    if (const int position = stationAt({place.latitude, place.longitude}, stations); position >= 0) {
        showStatus(QStringLiteral("Místo %1 už v seznamu stanic je jako stanice %2 (%3. v pořadí) a ta je teď vybraná.")
                       .arg(quoted(QString::fromStdString(place.name)), quoted(stations[position].name))
                       .arg(position + 1));
        // Emitted although nothing was added, so that the receiver can select the station. The
        // signal counts from 0 and the message from 1: position 4 is shown as "5. v pořadí".
        emit stationAdded(position, stations[position].name);
        return;
    }
    const QString name = newStationName(row, stations);
    int number = 0;
    try {
        number = StationListFile(m_stationListPath).appendPlace(name, {place.latitude, place.longitude});
    } catch (const platform::Error &error) {
        showStatus(QStringLiteral("Stanici %1 nelze přidat do seznamu stanic %2: %3")
                       .arg(quoted(name), quoted(m_stationListPath), error.message()));
        // Leaves without the signal, since the list has no new station to select; the dialog stays
        // open with the reason shown.
        return;
    }
    showStatus(
        QStringLiteral("Stanice %1 je přidána do seznamu stanic jako %2. v pořadí.").arg(quoted(name)).arg(number));
    // appendPlace counts from 1 and the signal from 0, so station number 12 is reported as
    // position 11.
    emit stationAdded(number - 1, name);
}

QString AddStationDialog::newStationName(int row, const QList<ListEntry> &stations) const
{
    QStringList otherNames;
    for (qsizetype other = 0; other < m_places.size(); ++other)
        if (other != row)
            otherNames.append(QString::fromStdString(m_places[other].name));
    for (const ListEntry &station : stations)
        otherNames.append(station.name);
    return stationNameFor(m_places[row], otherNames);
}

// Returns the position of the first station at the place, counted from 0, or -1 if there is none.
int AddStationDialog::stationAt(const StationPlace &place, const QList<ListEntry> &stations) const
{
    const core::weather::AddressTemplates addresses = downloaderAddressTemplates(m_downloaderPath);
    for (qsizetype position = 0; position < stations.size(); ++position) {
        // A station whose parameters give no location is passed over, so it cannot count as a
        // match.
        const std::optional<StationPlace> where = placeOfStation(stations[position].parameters, addresses);
        if (where && isSamePlace(*where, place))
            return int(position);
    }
    return -1;
}

void AddStationDialog::updateButtons()
{
    // Trimmed as in startSearch, so a name made only of spaces leaves the button disabled.
    m_searchButton->setEnabled(!m_nameEdit->text().trimmed().isEmpty());
    // The start and end of a search change this condition without any signal from the edit or the
    // list, so the methods that handle them call updateButtons themselves.
    m_addButton->setEnabled(!m_search.isRunning() && m_placeList->currentRow() >= 0);
}
