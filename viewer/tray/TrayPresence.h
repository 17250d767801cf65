#pragma once

#include "viewer/program/PictureSets.h"

#include "core/warnings/WarningLevel.h"

#include <QObject>
#include <QString>
#include <optional>
#include <tuple>

class QMenu;

namespace platform {
class TrayIcon;
}

// The program in the tray: the icon showing the temperature (grey while the
// reading is stale), its tooltip with the reading and the state of updates,
// and its menu. It shows what the window gives it from each record and the
// reading's state, and tells the window what the user asks of it: an update,
// which goes to the update cycle, the window back, or the end.
class TrayPresence : public QObject
{
    Q_OBJECT
public:
    // The menu belongs to the window, whose shortcuts it only shows.
    explicit TrayPresence(QWidget *window);

    // The temperature of the last record: its picture is loaded anew, the
    // same one too.
    void showTemperature(int celsius);
    // The mark of the highest warning in force for the place, in its level's
    // colour; shown with the next state.
    void showWarningMark(std::optional<core::warnings::WarningLevel> level);
    // Passes on only what changed: the tray host hears of every new picture and tooltip.
    void showState(const QString &toolTip, bool stale);
    void hide();

Q_SIGNALS:
    void updateRequested();
    // A double click on the icon, or "Obnovit".
    void restoreRequested();
    // A single click on the icon: it hides a shown window and brings back a hidden one.
    void clicked();
    void quitRequested();

private:
    QIcon picture(bool stale) const;

    QMenu *m_menu;
    platform::TrayIcon *m_icon;
    platform::ImageList m_warmPictures = makeWarmTrayPictures();
    platform::ImageList m_frostPictures = makeFrostTrayPictures();
    platform::ImageList m_staleWarmPictures = makeWarmTrayPictures(Freshness::Stale);
    platform::ImageList m_staleFrostPictures = makeFrostTrayPictures(Freshness::Stale);
    // None before the first temperature.
    std::optional<int> m_celsius;
    std::optional<core::warnings::WarningLevel> m_warningMark;
    // The temperature, whether it was stale, and the mark of the picture shown.
    using ShownPicture = std::tuple<std::optional<int>, bool, std::optional<core::warnings::WarningLevel>>;
    std::optional<ShownPicture> m_shownPicture;
    QString m_shownToolTip;
};
