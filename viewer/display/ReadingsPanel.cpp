#include "viewer/display/ReadingsPanel.h"

#include "viewer/program/PictureSets.h"
#include "viewer/reading/WeatherRecord.h"
#include "viewer/window/Fonts.h"
#include "viewer/window/NamedControls.h"
#include "viewer/window/TextFit.h"

#include "core/record/FieldValues.h"

#include "platform/Pie.h"
#include "platform/Shades.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

constexpr int kLeft = 267;

// A warning colour that reads on the panel's own background, light or dark.
QColor warningColour(const QColor &background)
{
    return background.lightness() >= 128 ? QColor(0xb3, 0x26, 0x1e) : QColor(0xff, 0xb4, 0xa9);
}

// The thermometer's scale stands beside the tube on the panel: dark grey on
// white, and as far from the background in any other scheme.
QColor thermometerScale(const QPalette &colours)
{
    return platform::shadeBetween(colours.color(QPalette::Base), colours.color(QPalette::Text), 0x9F);
}

} // namespace

// White in light schemes, and in every scheme the colour its texts are made
// to be read on.
ReadingsPanel::ReadingsPanel(QWidget *parent)
      : QFrame(parent), m_thermometerPictures(makeThermometerPictures(thermometerScale(palette())))
{
    setObjectName(QStringLiteral("readingsPanel"));
    setGeometry(QRect(QPoint(kLeft, kTop), kSize));
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    m_thermometerPicture = named(new QLabel(this), "thermometerPicture");
    m_thermometerPicture->setGeometry(0, 2, 34, 81);
    m_thermometerPicture->setAlignment(Qt::AlignCenter);
    m_thermometerPicture->setAccessibleName(QStringLiteral("Teploměr"));

    m_windPie = named(new platform::Pie(this), "windPie");
    m_windPie->setGeometry(40, 5, 65, 68);
    m_windPie->setAngles(180, 90);
    m_windPie->setAccessibleName(QStringLiteral("Směr větru"));

    m_temperatureCaption = label(this, "temperatureCaption", QStringLiteral("Aktuální teplota"), 32, 2);
    m_temperatureLabel = label(this, "temperatureLabel", QString(), 116, 2);
    m_temperatureLabel->setFont(sansFont(11, true));
    m_windCaption = label(this, "windCaption", QStringLiteral("Vítr fouká v úhlu"), 32, 18);
    m_windLabel = label(this, "windLabel", QString(), 113, 18);
    m_cloudinessCaption = label(this, "cloudinessCaption", QStringLiteral("Oblačnost:"), 32, 34);
    m_cloudinessLabel = label(this, "cloudinessLabel", QString(), 87, 34);
    m_ageCaption = label(this, "ageCaption", QStringLiteral("Aktualizováno před"), 32, 50);
    m_ageLabel = label(this, "ageLabel", QString(), 132, 50);
    m_startedCaption = label(this, "startedCaption", QStringLiteral("Spuštěno"), 32, 66);
    m_startedLabel = label(this, "startedLabel", QString(), 80, 66);
    for (QLabel *text : findChildren<QLabel *>())
        text->setForegroundRole(QPalette::Text);
    m_readingRows = {
        {m_temperatureCaption, m_temperatureLabel, 116}, {m_windCaption, m_windLabel, 113},
        {m_cloudinessCaption, m_cloudinessLabel, 87},    {m_ageCaption, m_ageLabel, 132},
        {m_startedCaption, m_startedLabel, 80},
    };
    showReading(m_temperatureLabel, QStringLiteral("Neznámá"));
    showReading(m_windLabel, QStringLiteral("neznámém"));
    showReading(m_cloudinessLabel, QStringLiteral("Neznámá"));
    // Before the first record there is no reading to age and no wind to draw.
    showReading(m_ageCaption, QStringLiteral("Zatím žádné měření"));
    showReading(m_ageLabel, QString());
    m_windPie->hide();
    showReading(m_startedLabel, QStringLiteral("neznámo kdy"));

    m_hoverArea = named(new QWidget(this), "hoverArea");
    m_hoverArea->setGeometry(0, 0, 185, 89);
    m_hoverArea->setMouseTracking(true);
    m_hoverArea->installEventFilter(this);
}

// A value stands at its designed place, or further right when its caption
// needs the room.
void ReadingsPanel::showReading(QLabel *value, const QString &text)
{
    constexpr int kCaptionGap = 4;
    constexpr int kPanelMargin = 2;
    for (const ReadingRow &row : m_readingRows) {
        if (row.value == value)
            value->move(qMax(row.valueLeft, row.caption->geometry().right() + 1 + kCaptionGap), value->y());
    }
    fitText(value, text, width() - kPanelMargin);
}

void ReadingsPanel::showTemperature(const QString &field, std::optional<int> celsius)
{
    if (!celsius) {
        showReading(m_temperatureLabel, field);
        return;
    }
    const QString text = field + QStringLiteral("°C");
    showReading(m_temperatureLabel, text);
    m_thermometerLevel = core::thermometerPicture(*celsius);
    showThermometer();
    m_thermometerPicture->setAccessibleDescription(text);
}

void ReadingsPanel::showThermometer()
{
    if (m_thermometerLevel)
        m_thermometerPicture->setPixmap(m_thermometerPictures.pixmap(*m_thermometerLevel, devicePixelRatioF()));
}

// A scheme changed while the program runs: the thermometer is drawn anew in it.
void ReadingsPanel::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_thermometerPictures = makeThermometerPictures(thermometerScale(palette()));
        showThermometer();
    }
}

void ReadingsPanel::showWind(const QString &wind, std::optional<std::pair<int, int>> sector)
{
    showReading(m_windLabel, wind);
    m_windPie->setAccessibleDescription(wind);
    m_windPie->setVisible(true);
    if (sector)
        m_windPie->setAngles(sector->first, sector->second);
    else
        m_windPie->setVisible(false);
}

void ReadingsPanel::showSky(const QString &cloudiness, const QString &presentWeather)
{
    const QString clouds = cloudiness.trimmed();
    const QString weather = presentWeather.trimmed();
    if (clouds.isEmpty() || weather.isEmpty()) {
        const QString alone = clouds.isEmpty() ? weather : clouds;
        showReading(m_cloudinessLabel, alone.isEmpty() ? QStringLiteral("–") : alone);
        return;
    }
    const QString both = clouds + QStringLiteral(", ") + weather;
    showReading(m_cloudinessLabel, both);
    // Elided, the label has its whole text as tooltip: the weather wins the room.
    if (!m_cloudinessLabel->toolTip().isEmpty()) {
        showReading(m_cloudinessLabel, weather);
        m_cloudinessLabel->setToolTip(both);
    }
}

void ReadingsPanel::showAge(qint64 seconds)
{
    if (m_ageLabel->text().isEmpty())
        showReading(m_ageCaption, QStringLiteral("Aktualizováno před"));
    showReading(m_ageLabel, QString::number(seconds));
}

void ReadingsPanel::showStale(bool stale)
{
    if (stale == m_shownStale)
        return;
    m_shownStale = stale;
    // The labels paint their text in the Text role on the panel's Base; back
    // to normal they take the panel's colours again, a changed scheme's too.
    QPalette colours;
    if (stale)
        colours.setColor(QPalette::Text, warningColour(palette().color(QPalette::Base)));
    for (QLabel *label : {m_ageCaption, m_ageLabel})
        label->setPalette(colours);
    m_ageLabel->setAccessibleDescription(stale ? QStringLiteral("Zastaralý údaj") : QString());
}

void ReadingsPanel::showReadingDetails(const QString &lines)
{
    if (lines == m_details)
        return;
    m_details = lines;
    showHoverToolTip();
}

void ReadingsPanel::showUpdateProblem(const QString &text)
{
    m_updateProblem = text.isEmpty() ? QString() : QStringLiteral("Aktualizace se nezdařila: ") + text;
    m_ageCaption->setAccessibleDescription(text);
    showHoverToolTip();
}

void ReadingsPanel::showWarningLines(const QStringList &lines)
{
    m_warningLines = lines;
    showHoverToolTip();
}

// The hover area lies over the labels: the tooltip is its own.
void ReadingsPanel::showHoverToolTip()
{
    QStringList lines;
    for (const QString &part : {m_details, m_updateProblem}) {
        if (!part.isEmpty())
            lines.append(part);
    }
    lines += m_warningLines;
    m_hoverArea->setToolTip(lines.join(u'\n'));
}

void ReadingsPanel::showStartedAt(const QString &moment)
{
    showReading(m_startedLabel, moment);
}

void ReadingsPanel::enterCompactLayout()
{
    m_designedSize = size();
    m_hoverSize = m_hoverArea->size();
    move(0, y());
}

void ReadingsPanel::stretchTo(int right, int bottom)
{
    resize(qMax(m_designedSize.width(), right - x()), qMax(m_designedSize.height(), bottom - y()));
    m_hoverArea->resize(qMax(m_hoverSize.width(), width()), qMax(m_hoverSize.height(), height()));
}

void ReadingsPanel::leaveCompactLayout()
{
    setGeometry(QRect(QPoint(kLeft, y()), m_designedSize));
    m_hoverArea->resize(m_hoverSize);
}

bool ReadingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hoverArea && event->type() == QEvent::MouseMove)
        emit hovered();
    if (watched == m_hoverArea && event->type() == QEvent::ToolTip)
        return showShortenedReading(static_cast<QHelpEvent *>(event));
    return QFrame::eventFilter(watched, event);
}

// The hover area lies over the labels, and would hide their tooltips: a value
// shown shortened gives its whole text here, over the update problem.
bool ReadingsPanel::showShortenedReading(const QHelpEvent *event)
{
    const QPoint at = m_hoverArea->mapTo(this, event->pos());
    for (const ReadingRow &row : m_readingRows) {
        if (row.value->geometry().contains(at) && !row.value->toolTip().isEmpty()) {
            QToolTip::showText(event->globalPos(), row.value->toolTip(), m_hoverArea,
                               QRect(m_hoverArea->mapFrom(this, row.value->pos()), row.value->size()));
            return true;
        }
    }
    return false;
}
