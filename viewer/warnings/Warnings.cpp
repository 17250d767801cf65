/*
 * Works out what the warnings say for the chosen station and passes it to the window's line, the
 * tooltip, the tray's mark and the desktop. Before start() a chosen station is only noted; start()
 * and later choices go through placeStation(), which finds the ORP, sets the clock and the source
 * to match, and ends in lookAgain(). The clock and the source's changed signal lead to lookAgain()
 * too, which is where m_state is replaced. It tells the desktop first, and emits changed() when
 * something shown differs.
 */
#include "viewer/warnings/Warnings.h"

#include "viewer/program/ProgramIdentity.h"
#include "viewer/warnings/ToldWarnings.h"
#include "viewer/warnings/WarningNotices.h"
#include "viewer/warnings/WarningsLine.h"
#include "viewer/warnings/WarningsPage.h"
#include "viewer/warnings/WarningsSource.h"

#include "platform/DesktopNotifications.h"
#include "platform/HandlerGuard.h"
#include "platform/ProgramLayout.h"
#include "platform/web/ProgramPages.h"

#include <QFile>
#include <QTimer>

namespace {

constexpr int kLookAgainMs = 60 * 1000;

} // namespace

Warnings::Warnings(Settings settings, StationPlaces *places, QWidget *client)
      : QObject(client), m_places(places), m_source(new WarningsSource(std::move(settings), this)),
        m_line(new WarningsLine(client)), m_everyMinute(new QTimer(this)), m_told(std::make_unique<ToldWarnings>())
{
    m_everyMinute->setObjectName(QStringLiteral("warningsClock"));
    m_everyMinute->setInterval(kLookAgainMs);
    // Looks again even when no fetch was due: a warning whose expiry has passed changes the state
    // without a new document.
    connect(m_everyMinute, &QTimer::timeout, this, platform::guarded([this] {
                m_source->fetchIfDue();
                lookAgain();
            }));
    connect(m_source, &WarningsSource::changed, this, platform::guarded([this] { lookAgain(); }));
    connect(m_places, &StationPlaces::placesChanged, this, platform::guarded([this] {
                // Before start() there is nothing to place; start() asks for the place itself.
                if (m_started)
                    placeStation();
            }));
    connect(m_line, &WarningsLine::clicked, this, &Warnings::pageRequested);
}

// Defined here, where ToldWarnings is a complete type: the header only declares it, and the
// unique_ptr needs the whole type to delete it.
Warnings::~Warnings() = default;

QString Warnings::pageAddress()
{
    return QLatin1String(platform::kProgramPageScheme) + u':' + QLatin1String(kWarningsPageName);
}

void Warnings::chooseStation(int position, const QString &name)
{
    m_position = position;
    m_station = name;
    if (!m_started)
        return;
    // Set before placeStation(), which can reach tellDesktop() within the same call and uses the
    // flag there.
    m_choiceSeen = true;
    placeStation();
}

void Warnings::start()
{
    m_started = true;
    placeStation();
}

void Warnings::fetchNow()
{
    m_source->fetch();
}

void Warnings::setOffline(bool offline)
{
    m_source->setOffline(offline);
}

std::optional<core::warnings::WarningLevel> Warnings::trayMark() const
{
    return trayMarkLevel(m_state);
}

QByteArray Warnings::drawPage(const GraphColours &colours) const
{
    // The state is worked out afresh for this moment instead of taken from m_state, which may be
    // as old as the last look.
    const core::warnings::Moment now = warningsNow();
    return warningsPage(m_station, stateAt(now), colours, now);
}

const core::warnings::OrpMapReading &Warnings::orpMap()
{
    // A failed reading is kept as well, so the file is tried once in a run and its problem logged
    // once.
    if (!m_orpMap) {
        m_orpMap = core::warnings::OrpMap::readFile(
            QFile::encodeName(platform::ProgramLayout::current().orpBoundariesFile()).toStdString());
        if (!m_orpMap->map)
            qWarning("%s", m_orpMap->problem.c_str());
    }
    return *m_orpMap;
}

// Where the chosen station lies and in which ORP; the document is needed
// only while a place has one.
void Warnings::placeStation()
{
    m_place = m_places->placeOf(m_position);
    // Cleared first, so that a station without a place or outside the boundaries does not keep the
    // ORP of the one before.
    m_orp.reset();
    if (m_place.place && orpMap().map) {
        if (const core::warnings::Orp *orp = orpMap().map->orpAt(m_place.place->latitude, m_place.place->longitude))
            m_orp = *orp;
    }
    if (!m_orp)
        m_everyMinute->stop();
    else if (!m_everyMinute->isActive())
        m_everyMinute->start();
    m_source->setNeeded(m_orp.has_value());
    // Comes last, when m_place, m_orp and the source all fit the new station.
    lookAgain();
}

WarningsForPlace Warnings::stateAt(core::warnings::Moment now) const
{
    using Standing = WarningsForPlace::Standing;
    if (!m_place.place)
        return warningsWithoutPlace(Standing::PlaceUnknown, m_place.unknownBecause);
    // Reads m_orpMap directly, as orpMap() may load the file and is not const. Once a place is
    // known, placeStation() has already had it loaded.
    if (m_orpMap && !m_orpMap->map)
        return warningsWithoutPlace(Standing::NoBoundaries, QString::fromStdString(m_orpMap->problem), m_place.place);
    return warningsForPlace(*m_place.place, m_orp ? &*m_orp : nullptr, *m_source, now);
}

// Tells the views only of what changed; the desktop of what changed for the place.
void Warnings::lookAgain()
{
    if (!m_started)
        return;
    const core::warnings::Moment now = warningsNow();
    WarningsForPlace state = stateAt(now);
    // Runs before the early return below, because m_choiceSeen must be used up and the told
    // warnings brought up to date even when the views have nothing new to show.
    tellDesktop(state, now);
    QStringList lines = warningsToolTipLines(state, now);
    const std::optional<WarningsLineContent> lineContent = warningsLineContent(state, now);
    if (state == m_state && lines == m_toolTipLines && lineContent == m_lineContent)
        return;
    m_state = std::move(state);
    m_toolTipLines = std::move(lines);
    m_lineContent = lineContent;
    m_line->showContent(lineContent);
    emit changed();
}

// The warnings of a place the user has just chosen are before the user's
// eyes: they are taken as told. After that the desktop hears of what
// changed, while the warnings are verified: a warning read from an old copy
// may have changed since.
void Warnings::tellDesktop(const WarningsForPlace &state, core::warnings::Moment now)
{
    // Returning here leaves m_choiceSeen set, so the user's choice still counts when the first
    // document arrives later.
    if (state.standing != WarningsForPlace::Standing::Known || !state.readAt)
        return;
    const QString code = QString::fromStdString(state.orp.code);
    // Checked before `verified`: the warnings of a new choice are taken as told even from an old
    // copy. The flag is cleared, so the next look notifies again.
    if (m_choiceSeen) {
        m_choiceSeen = false;
        m_told->takeAsTold(code, state.warnings.warnings);
        return;
    }
    // The told warnings stay untouched meanwhile, so whatever changed is told at the next verified
    // look.
    if (!state.verified)
        return;
    // tell() also records the new warnings as told, so a change for which noticeOf() gives nothing
    // does not come up again.
    for (const core::warnings::WarningChange &change : m_told->tell(code, state.warnings.warnings, now)) {
        if (const auto notice = noticeOf(change, QString::fromStdString(state.orp.name), now))
            platform::notifyDesktop(QStringLiteral("Ovzdušák2"), kIconName, notice->summary, notice->body,
                                    notice->urgency);
    }
}
