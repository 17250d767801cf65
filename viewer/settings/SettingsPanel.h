#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class NumberEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class ExecutablesFilter;
class ProfileFile;
class UpDown;
} // namespace platform

// The settings panel: the controls under the page view that hold most of the
// settings (the general options, the downloader, compact mode), with "Uložit"
// and "Zavřít"; the window shows it by moving the page aside. It loads and
// saves every setting of the settings file, the top panel's too, through the
// table of settings (Settings.h). Other parts read the settings it holds at
// the moment they need them, through calls the window gives them; offline
// mode and the page refresh switch go to the window, which passes them on to
// the update cycle and the page view.
class SettingsPanel : public QObject
{
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget *client);

    bool isOffline() const;
    bool savesOnExit() const;
    bool updatesAtStart() const;
    bool noPeriodicPageRefresh() const;
    bool startsMinimized() const;
    QString downloaderPath() const;
    QString opacity() const;
    bool staysOnTop() const;

    // Every setting but the two list choices, in the table's order; each
    // control's handlers run where its value changes.
    void load(const platform::ProfileFile &file);
    void loadStationChoice(const platform::ProfileFile &file);
    void loadPageChoice(const platform::ProfileFile &file);
    void save();
    // The station or page the user chose is kept at once: into a settings file
    // there is, as its one key; a new installation's first choice writes every
    // setting, as "Uložit" does, so that the file says what is in effect.
    void keepStationChoice();
    void keepPageChoice();
    // The autostart box shows whether the session's entry exists now.
    void showAutostartEntry();
    // Where its controls lie in the client area: what the page uncovers.
    QRect area() const;

Q_SIGNALS:
    void offlineToggled(bool offline);
    void pageRefreshSwitched();
    void closeRequested();
    void addStationRequested();

private:
    void keepChoice(const QString &key);
    void createDownloaderDialog();
    void browseForDownloader();
    void onAutostartClicked();

    QWidget *m_client;
    QLabel *m_heading, *m_proxyHint;
    QGroupBox *m_generalGroup;
    QCheckBox *m_offlineCheck, *m_saveOnExitCheck, *m_updateAtStartCheck, *m_noPageRefreshCheck, *m_startMinimizedCheck;
    // Not a setting of the file: ticked while the session's autostart entry exists.
    QCheckBox *m_autostartCheck;
    QGroupBox *m_downloaderGroup;
    QLabel *m_downloaderLabel;
    QLineEdit *m_downloaderPathEdit;
    QToolButton *m_browseDownloaderButton;
    QGroupBox *m_compactGroup;
    QLabel *m_opacityLabel;
    NumberEdit *m_opacityEdit;
    platform::UpDown *m_opacityArrows;
    QCheckBox *m_opaqueOnHoverCheck, *m_stayOnTopCheck;
    QPushButton *m_addStationButton, *m_saveButton, *m_closeButton;
    QLabel *m_savedNote;
    QFileDialog *m_downloaderDialog;
    platform::ExecutablesFilter *m_executablesFilter;
};
