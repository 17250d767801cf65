/*
 * Builds the settings controls straight on the client area and links them to the settings file and
 * to the rest of the program. The object names given here are the ones the settings table looks
 * up, so loading and saving work on the controls without using the member pointers. Getters read
 * the controls directly, and changes that concern the window leave as signals. The autostart box
 * stands apart: it mirrors the session's entry and is written on a click, not by a save. The list
 * choices have load calls of their own, because a stored index is accepted only once its list is
 * filled.
 */
#include "viewer/settings/SettingsPanel.h"

#include "viewer/program/PictureSets.h"
#include "viewer/program/ProgramIdentity.h"
#include "viewer/settings/Settings.h"
#include "viewer/window/Fonts.h"
#include "viewer/window/NamedControls.h"
#include "viewer/window/NumberEdit.h"
#include "viewer/window/TextFit.h"

#include "platform/AutostartEntry.h"
#include "platform/Error.h"
#include "platform/ExecutablesFilter.h"
#include "platform/HandlerGuard.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramLayout.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

// Serves as the dialog's filter entry, as the one selected on opening and as the text compared
// when the user changes the filter, so all three must be the same string. Its pattern passes every
// name; the narrowing to executables is left to the proxy model.
const QString kProgramsFilter = QStringLiteral("Programy (*)");

} // namespace

// Controls of the client area itself, with no container of their own.
SettingsPanel::SettingsPanel(QWidget *client) : QObject(client), m_client(client)
{
    m_heading = label(client, "settingsHeading", QStringLiteral("Nastavení"), 175, 98);
    m_heading->setFont(sansFont(21, true));
    // Measured after the font is set, since the size hint depends on it.
    m_heading->resize(m_heading->sizeHint().expandedTo(QSize(100, 24)));

    // Controls in a group are placed relative to that group. The object names must match those in
    // settingsTable, or loading and saving would not find the box.
    m_generalGroup = groupBox(client, "generalGroup", QStringLiteral(" Obecné "), QRect(8, 128, 177, 124));
    m_offlineCheck =
        checkBox(m_generalGroup, "offlineCheck", QStringLiteral("Offline režim"), QRect(8, 16, 161, 17), false);
    m_saveOnExitCheck = checkBox(m_generalGroup, "saveOnExitCheck", QStringLiteral("Při ukončení uložit nastavení"),
                                 QRect(8, 33, 161, 17), false);
    m_updateAtStartCheck = checkBox(m_generalGroup, "updateAtStartCheck", QStringLiteral("Po spuštění stáhnout data"),
                                    QRect(8, 50, 161, 17), true);
    m_noPageRefreshCheck = checkBox(m_generalGroup, "noPageRefreshCheck", QStringLiteral("Neaktualizovat PočWebCam"),
                                    QRect(9, 67, 161, 17), false);
    m_startMinimizedCheck = checkBox(m_generalGroup, "startMinimizedCheck", QStringLiteral("Spouštět minimalizovaně"),
                                     QRect(10, 84, 159, 17), false);
    m_autostartCheck = checkBox(m_generalGroup, "autostartCheck", QStringLiteral("Spouštět po přihlášení"),
                                QRect(10, 101, 159, 17), false);

    m_downloaderGroup =
        groupBox(client, "downloaderGroup", QStringLiteral(" Získávání dat "), QRect(192, 128, 249, 49));
    m_downloaderLabel = label(m_downloaderGroup, "downloaderLabel", QStringLiteral("ZDK"), 8, 22);
    m_downloaderPathEdit = edit(m_downloaderGroup, "downloaderPathEdit", QString(), QRect(48, 17, 167, 21));
    m_browseDownloaderButton =
        flatButton(m_downloaderGroup, "browseDownloaderButton", QString(), QRect(216, 17, 25, 23));
    m_browseDownloaderButton->setIcon(browseIcon());

    // Starts 2 pixels under the group above it, which ends at 128 + 49 = 177.
    m_compactGroup = groupBox(client, "compactGroup", QStringLiteral(" TinyOvzdušák "), QRect(192, 179, 249, 84));
    m_opacityLabel = label(m_compactGroup, "opacityLabel", QStringLiteral("Průhlednost"), 8, 20);
    m_opacityEdit = numberEdit(m_compactGroup, "opacityEdit", QStringLiteral("175"), QRect(72, 16, 33, 21));
    // Needs the edit field made just before, and sits against its right edge: 72 + 33 = 105.
    m_opacityArrows = upDown(m_compactGroup, "opacityArrows", m_opacityEdit, 255, QPoint(105, 16));
    m_opaqueOnHoverCheck =
        checkBox(m_compactGroup, "opaqueOnHoverCheck", QStringLiteral("Při přejezdu myši přes okno zviditelnit"),
                 QRect(8, 43, 233, 17), true);
    m_stayOnTopCheck =
        checkBox(m_compactGroup, "stayOnTopCheck", QStringLiteral("Okno vždy navrchu"), QRect(9, 61, 232, 17), true);

    m_proxyHint =
        label(client, "proxyHint",
              QStringLiteral("Proxy server nakonfigurujte v souboru nastavení (ini) použitého downloaderu dat (ZDK)"),
              24, 272);
    // A second line where one is too short; the buttons below leave room.
    m_proxyHint->setWordWrap(true);
    // Asked for after word wrap is on, so that the height counts the wrapped lines. From 272 down
    // to the buttons at 300 there are 28 pixels.
    m_proxyHint->resize(409, qMax(13, m_proxyHint->heightForWidth(409)));
    m_addStationButton = named(new QPushButton(client), "addStationButton");
    m_addStationButton->setGeometry(8, 300, 132, 25);
    fitText(m_addStationButton, QStringLiteral("Přidat stanici…"), 140);
    m_saveButton = named(new QPushButton(QStringLiteral("Uložit"), client), "saveButton");
    m_saveButton->setGeometry(148, 300, 75, 25);
    m_closeButton = named(new QPushButton(QStringLiteral("Zavřít"), client), "closeSettingsButton");
    m_closeButton->setGeometry(228, 300, 75, 25);
    // Beside the buttons: what "Uložit" did, until the panel is shown again.
    m_savedNote = label(client, "savedNote", QString(), 308, 306);
    m_savedNote->hide();
    // Esc closes the panel as "Zavřít" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), client);
    // The shortcut belongs to the client area and works wherever the keyboard focus is in the
    // window. It does not check whether the panel is uncovered, so the receiver of closeRequested
    // must cope with a panel that is already closed.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &SettingsPanel::closeRequested);

    // Check boxes may take their group's whole width, but no more: the groups
    // stand side by side.
    for (QGroupBox *group : {m_generalGroup, m_compactGroup}) {
        // Runs after the boxes are created and finds them by type, so a box added to either group
        // is fitted without more code.
        for (QCheckBox *box : group->findChildren<QCheckBox *>())
            fitText(box, box->text(), group->width() - 2);
    }

    createDownloaderDialog();

    using platform::guarded;
    // toggled also fires when a load changes the box, so a receiver connected before the load
    // hears of the stored value too.
    connect(m_offlineCheck, &QCheckBox::toggled, this, &SettingsPanel::offlineToggled);
    // The signal carries no state; the receiver asks noPeriodicPageRefresh for it.
    connect(m_noPageRefreshCheck, &QCheckBox::toggled, this, &SettingsPanel::pageRefreshSwitched);
    // Handlers that can throw are wrapped in guarded, because an exception must not pass from a
    // slot into Qt's event loop.
    connect(m_browseDownloaderButton, &QToolButton::clicked, this, guarded([this] { browseForDownloader(); }));
    // Only the user's click writes or removes the entry; showing the panel just reads it.
    connect(m_autostartCheck, &QCheckBox::clicked, this, guarded([this] { onAutostartClicked(); }));
    connect(m_addStationButton, &QPushButton::clicked, this, &SettingsPanel::addStationRequested);
    connect(m_saveButton, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(m_closeButton, &QPushButton::clicked, this, &SettingsPanel::closeRequested);
}

// Like the getters below, answers from the control, so a change counts at once, whether or not it
// has been saved.
bool SettingsPanel::isOffline() const
{
    return m_offlineCheck->isChecked();
}

bool SettingsPanel::savesOnExit() const
{
    return m_saveOnExitCheck->isChecked();
}

bool SettingsPanel::updatesAtStart() const
{
    return m_updateAtStartCheck->isChecked();
}

bool SettingsPanel::noPeriodicPageRefresh() const
{
    return m_noPageRefreshCheck->isChecked();
}

bool SettingsPanel::startsMinimized() const
{
    return m_startMinimizedCheck->isChecked();
}

QString SettingsPanel::downloaderPath() const
{
    return m_downloaderPathEdit->text();
}

// Returned as the text in the field; turning it into a number is up to the caller.
QString SettingsPanel::opacity() const
{
    return m_opacityEdit->text();
}

bool SettingsPanel::staysOnTop() const
{
    return m_stayOnTopCheck->isChecked();
}

void SettingsPanel::load(const platform::ProfileFile &file)
{
    for (const Setting &setting : settingsTable()) {
        // In the table only the two list choices have the Integer form. Another setting of that
        // form would be skipped here and would need a load call of its own.
        if (setting.form != Setting::Form::Integer)
            loadSetting(*m_client, file, setting.key);
    }
}

void SettingsPanel::loadStationChoice(const platform::ProfileFile &file)
{
    // Call this only after the station list is filled: the index is checked against the number of
    // entries, and an empty list ends without a selection.
    loadSetting(*m_client, file, QStringLiteral("OnLineOvz"));
}

void SettingsPanel::loadPageChoice(const platform::ProfileFile &file)
{
    loadSetting(*m_client, file, QStringLiteral("PocWebCam"));
}

void SettingsPanel::save()
{
    platform::ProfileFile file = platform::settingsFile();
    // Throws at the first write that fails, so the note below appears only when all settings have
    // been written.
    writeSettings(*m_client, file);
    fitText(m_savedNote, QStringLiteral("Nastavení uloženo."), m_client->width() - 8);
    m_savedNote->setToolTip(platform::settingsFilePath());
    m_savedNote->show();
}

void SettingsPanel::keepStationChoice()
{
    keepChoice(QStringLiteral("OnLineOvz"));
}

void SettingsPanel::keepPageChoice()
{
    keepChoice(QStringLiteral("PocWebCam"));
}

void SettingsPanel::keepChoice(const QString &key)
{
    platform::ProfileFile file = platform::settingsFile();
    // Writing just one key into a new file would end the state of a new installation: at the next
    // load the file would exist without SaveExit, whose default would then be "0" instead of "1".
    // The full write takes what the controls hold, so they should be loaded by then.
    if (QFileInfo::exists(platform::settingsFilePath()))
        writeSetting(*m_client, file, key);
    else
        writeSettings(*m_client, file);
}

QRect SettingsPanel::area() const
{
    QRect area;
    // Joins the outer rectangles only, as the controls in the groups lie within them. The note
    // counts even while hidden, so the area leaves room for it. The empty rectangle at the start
    // adds nothing to the union.
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             m_heading, m_generalGroup, m_downloaderGroup, m_compactGroup, m_proxyHint, m_addStationButton,
             m_saveButton, m_closeButton, m_savedNote})
        area |= control->geometry();
    return area;
}

void SettingsPanel::showAutostartEntry()
{
    m_savedNote->hide();
    // setChecked does not emit clicked, so showing the state does not run onAutostartClicked.
    m_autostartCheck->setChecked(platform::AutostartEntry(kDesktopId).exists());
}

void SettingsPanel::createDownloaderDialog()
{
    // Made once and used for each browse; the main window owns it.
    m_downloaderDialog = named(new QFileDialog(m_client->window()), "downloaderDialog");
    // A proxy model works only in Qt's own dialog, not in the desktop's native one.
    m_downloaderDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_downloaderDialog->setFileMode(QFileDialog::ExistingFile);
    m_downloaderDialog->setNameFilters(
        {kProgramsFilter, QStringLiteral("Skripty (*.sh)"), QStringLiteral("Všechny soubory (*)")});
    m_executablesFilter = new platform::ExecutablesFilter(m_downloaderDialog);
    m_downloaderDialog->setProxyModel(m_executablesFilter);
    connect(m_downloaderDialog, &QFileDialog::filterSelected, this,
            [this](const QString &filter) { m_executablesFilter->setActive(filter == kProgramsFilter); });
}

// Linux programs carry no extension: "Programy" lists the files that may be run.
void SettingsPanel::browseForDownloader()
{
    m_downloaderDialog->selectNameFilter(kProgramsFilter);
    // filterSelected reports only the user's choice, not selectNameFilter, so the proxy is
    // switched on by hand. Otherwise a dialog last left on "Skripty" would reopen on "Programy"
    // with the narrowing still off.
    m_executablesFilter->setActive(true);
    // A cancelled dialog leaves the path as it was. An accepted one changes only the field; the
    // file gets the path at the next save.
    if (m_downloaderDialog->exec() == QDialog::Accepted && !m_downloaderDialog->selectedFiles().isEmpty())
        m_downloaderPathEdit->setText(m_downloaderDialog->selectedFiles().constFirst());
}

// The entry starts this very program, minimised. A portable program finds its
// Data folder under the current directory, so the entry starts it there.
void SettingsPanel::onAutostartClicked()
{
    const platform::AutostartEntry entry(kDesktopId);
    try {
        // clicked comes after the box has changed, so this is the state the user wants, not the
        // one before.
        if (m_autostartCheck->isChecked()) {
            const bool portable = !platform::ProgramLayout::current().isInstalled();
            entry.write({QStringLiteral("Ovzdušák2"), kIconName, QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--minimized")}, portable ? QDir::currentPath() : QString()});
        } else {
            entry.remove();
        }
    } catch (const platform::Error &) {
        // The box had already changed when the write or removal failed, so it is set back to what
        // really exists before the error goes on to guarded.
        m_autostartCheck->setChecked(entry.exists());
        throw;
    }
}
