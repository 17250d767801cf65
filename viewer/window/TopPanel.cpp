#include "viewer/window/TopPanel.h"

#include "viewer/window/Fonts.h"
#include "viewer/window/NamedControls.h"
#include "viewer/window/NumberEdit.h"
#include "viewer/window/TextFit.h"

#include "platform/ElidingComboBox.h"
#include "platform/UpDown.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TopPanel::TopPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("topPanel"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    m_updateIntervalsGroup =
        groupBox(this, "updateIntervalsGroup", QStringLiteral(" Aktualizace "), QRect(3, 0, 126, 84));
    m_updateIntervalLabel = label(m_updateIntervalsGroup, "updateIntervalLabel", QStringLiteral("Ovzdušák"), 5, 16);
    m_updateIntervalEdit =
        numberEdit(m_updateIntervalsGroup, "updateIntervalEdit", QStringLiteral("30"), QRect(59, 11, 25, 21));
    m_updateIntervalArrows =
        upDown(m_updateIntervalsGroup, "updateIntervalArrows", m_updateIntervalEdit, 999, QPoint(84, 11));
    m_updateIntervalUnit = label(m_updateIntervalsGroup, "updateIntervalUnit", QStringLiteral("min"), 103, 15);
    m_forecastIntervalLabel = label(m_updateIntervalsGroup, "forecastIntervalLabel", QStringLiteral("Počasí"), 5, 39);
    m_forecastIntervalEdit =
        numberEdit(m_updateIntervalsGroup, "forecastIntervalEdit", QStringLiteral("30"), QRect(59, 34, 25, 21));
    m_forecastIntervalArrows =
        upDown(m_updateIntervalsGroup, "forecastIntervalArrows", m_forecastIntervalEdit, 100, QPoint(84, 34));
    m_forecastIntervalUnit = label(m_updateIntervalsGroup, "forecastIntervalUnit", QStringLiteral("min"), 103, 38);
    m_webcamIntervalLabel = label(m_updateIntervalsGroup, "webcamIntervalLabel", QStringLiteral("WebCam"), 5, 63);
    m_webcamIntervalEdit =
        numberEdit(m_updateIntervalsGroup, "webcamIntervalEdit", QStringLiteral("30"), QRect(59, 58, 25, 21));
    m_webcamIntervalArrows =
        upDown(m_updateIntervalsGroup, "webcamIntervalArrows", m_webcamIntervalEdit, 100, QPoint(84, 58));
    m_webcamIntervalUnit = label(m_updateIntervalsGroup, "webcamIntervalUnit", QStringLiteral("sec"), 102, 62);

    m_sourcesGroup = groupBox(this, "sourcesGroup", QStringLiteral(" Zdrojová data "), QRect(130, 0, 136, 59));
    m_stationCombo = named(new platform::ElidingComboBox(m_sourcesGroup), "stationCombo");
    m_stationCombo->setGeometry(4, 12, 129, 21);
    m_pageCombo = named(new platform::ElidingComboBox(m_sourcesGroup), "pageCombo");
    m_pageCombo->setGeometry(4, 34, 129, 21);
    m_pageCombo->setFont(sansFont(9));

    m_updateButton = flatButton(this, "updateButton", QString(), QRect(131, 59, 134, 13));
    m_updateButton->setFont(sansFont(11, true));
    showStationName(QStringLiteral("Ovzdušák2"));
    m_pageRefreshButton =
        flatButton(this, "pageRefreshButton", QStringLiteral("Aktualizovat"), QRect(131, 72, 134, 13));

    connect(m_updateButton, &QToolButton::clicked, this, &TopPanel::updateClicked);
    connect(m_pageRefreshButton, &QToolButton::clicked, this, &TopPanel::pageRefreshClicked);
    connect(m_stationCombo, &QComboBox::activated, this, &TopPanel::stationChosen);
    connect(m_pageCombo, &QComboBox::activated, this, &TopPanel::pageChosen);
    connect(m_forecastIntervalEdit, &NumberEdit::numberChanged, this, &TopPanel::refreshIntervalChanged);
    connect(m_webcamIntervalEdit, &NumberEdit::numberChanged, this, &TopPanel::refreshIntervalChanged);
}

QString TopPanel::updateInterval() const
{
    return m_updateIntervalEdit->text();
}

QString TopPanel::forecastInterval() const
{
    return m_forecastIntervalEdit->text();
}

QString TopPanel::webcamInterval() const
{
    return m_webcamIntervalEdit->text();
}

// A list read again keeps the station chosen in it.
void TopPanel::setStations(const QStringList &names)
{
    const int chosen = m_stationCombo->currentIndex();
    m_stationCombo->clear();
    m_stationCombo->addItems(names);
    if (chosen >= 0 && chosen < names.size())
        m_stationCombo->setCurrentIndex(chosen);
}

void TopPanel::setPages(const QStringList &names)
{
    m_pageCombo->clear();
    m_pageCombo->addItems(names);
}

void TopPanel::selectStation(int index)
{
    m_stationCombo->setCurrentIndex(index);
}

int TopPanel::stationIndex() const
{
    return m_stationCombo->currentIndex();
}

QString TopPanel::stationName() const
{
    return m_stationCombo->currentText();
}

int TopPanel::pageIndex() const
{
    return m_pageCombo->currentIndex();
}

// The button cannot grow into the readings beside it.
void TopPanel::showStationName(const QString &name)
{
    fitText(m_updateButton, name, m_updateButton->x() + m_updateButton->width());
}

void TopPanel::setUpdateEnabled(bool enabled)
{
    m_updateButton->setEnabled(enabled);
}

void TopPanel::setIntervalsShown(bool shown)
{
    m_updateIntervalsGroup->setVisible(shown);
}

// Raised above the other controls of the client area, so that however thin
// the window manager's frame, nothing of them shows below the readings.
void TopPanel::coverDownTo(int bottom)
{
    raise();
    resize(width(), qMax(height(), bottom));
}
