#include "viewer/program/Endpoints.h"
#include "viewer/window/Fonts.h"
#include "viewer/program/PictureSets.h"
#include "viewer/window/TextFit.h"
#include "viewer/window/MainWindow.h"

#include "platform/ElidingComboBox.h"
#include "platform/Pie.h"
#include "platform/StatusBar.h"
#include "platform/UpDown.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <limits>

namespace {

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Labels show texts from the network: never as markup.
QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *result = named(new QLabel(text, parent), name);
    result->setTextFormat(Qt::PlainText);
    result->move(x, y);
    result->adjustSize();
    return result;
}

QGroupBox *groupBox(QWidget *parent, const char *name, const QString &caption, QRect place)
{
    auto *result = named(new QGroupBox(caption, parent), name);
    result->setGeometry(place);
    return result;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *result = named(new QLineEdit(text, parent), name);
    result->setGeometry(place);
    return result;
}

platform::UpDown *upDown(QWidget *parent, const char *name, QLineEdit *associate, int maximum, QPoint at)
{
    auto *result = named(new platform::UpDown(associate, 0, maximum, parent), name);
    result->setGeometry(QRect(at, QSize(16, 21)));
    return result;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, QRect place, bool ticked)
{
    auto *result = named(new QCheckBox(text, parent), name);
    result->setGeometry(place);
    result->setChecked(ticked);
    return result;
}

QToolButton *flatButton(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *result = named(new QToolButton(parent), name);
    result->setText(text);
    result->setAutoRaise(true);
    result->setGeometry(place);
    return result;
}

} // namespace

void MainWindow::createTopPanel(QWidget *client)
{
    m_topPanel = named(new QFrame(client), "topPanel");
    m_topPanel->setFrameShape(QFrame::StyledPanel);
    m_topPanel->setFrameShadow(QFrame::Raised);

    m_updateIntervalsGroup =
        groupBox(m_topPanel, "updateIntervalsGroup", QStringLiteral(" Aktualizace "), QRect(3, 0, 126, 84));
    m_updateIntervalLabel = label(m_updateIntervalsGroup, "updateIntervalLabel", QStringLiteral("Ovzdušák"), 5, 16);
    m_updateIntervalEdit =
        edit(m_updateIntervalsGroup, "updateIntervalEdit", QStringLiteral("30"), QRect(59, 11, 25, 21));
    m_updateIntervalArrows =
        upDown(m_updateIntervalsGroup, "updateIntervalArrows", m_updateIntervalEdit, 999, QPoint(84, 11));
    m_updateIntervalUnit = label(m_updateIntervalsGroup, "updateIntervalUnit", QStringLiteral("min"), 103, 15);
    m_forecastIntervalLabel = label(m_updateIntervalsGroup, "forecastIntervalLabel", QStringLiteral("Počasí"), 5, 39);
    m_forecastIntervalEdit =
        edit(m_updateIntervalsGroup, "forecastIntervalEdit", QStringLiteral("30"), QRect(59, 34, 25, 21));
    m_forecastIntervalArrows =
        upDown(m_updateIntervalsGroup, "forecastIntervalArrows", m_forecastIntervalEdit, 100, QPoint(84, 34));
    m_forecastIntervalUnit = label(m_updateIntervalsGroup, "forecastIntervalUnit", QStringLiteral("min"), 103, 38);
    m_webcamIntervalLabel = label(m_updateIntervalsGroup, "webcamIntervalLabel", QStringLiteral("WebCam"), 5, 63);
    m_webcamIntervalEdit =
        edit(m_updateIntervalsGroup, "webcamIntervalEdit", QStringLiteral("30"), QRect(59, 58, 25, 21));
    m_webcamIntervalArrows =
        upDown(m_updateIntervalsGroup, "webcamIntervalArrows", m_webcamIntervalEdit, 100, QPoint(84, 58));
    m_webcamIntervalUnit = label(m_updateIntervalsGroup, "webcamIntervalUnit", QStringLiteral("sec"), 102, 62);

    m_sourcesGroup = groupBox(m_topPanel, "sourcesGroup", QStringLiteral(" Zdrojová data "), QRect(130, 0, 136, 59));
    m_stationCombo = named(new platform::ElidingComboBox(m_sourcesGroup), "stationCombo");
    m_stationCombo->setGeometry(4, 12, 129, 21);
    m_pageCombo = named(new platform::ElidingComboBox(m_sourcesGroup), "pageCombo");
    m_pageCombo->setGeometry(4, 34, 129, 21);
    m_pageCombo->setFont(sansFont(9));

    m_updateButton = flatButton(m_topPanel, "updateButton", QString(), QRect(131, 59, 134, 13));
    m_updateButton->setFont(sansFont(11, true));
    showStationName(QStringLiteral("Ovzdušák2"));
    m_pageRefreshButton =
        flatButton(m_topPanel, "pageRefreshButton", QStringLiteral("Aktualizovat"), QRect(131, 72, 134, 13));

    createReadingsPanel();
}

void MainWindow::createReadingsPanel()
{
    // White in light schemes, and in every scheme the colour its texts are
    // made to be read on.
    m_readingsPanel = named(new QFrame(m_topPanel), "readingsPanel");
    m_readingsPanel->setGeometry(267, -1, 182, 84);
    m_readingsPanel->setFrameShape(QFrame::NoFrame);
    m_readingsPanel->setBackgroundRole(QPalette::Base);
    m_readingsPanel->setAutoFillBackground(true);

    m_thermometerPicture = named(new QLabel(m_readingsPanel), "thermometerPicture");
    m_thermometerPicture->setGeometry(0, 2, 34, 81);
    m_thermometerPicture->setAlignment(Qt::AlignCenter);
    m_thermometerPicture->setAccessibleName(QStringLiteral("Teploměr"));

    m_windPie = named(new platform::Pie(m_readingsPanel), "windPie");
    m_windPie->setGeometry(40, 5, 65, 68);
    m_windPie->setAngles(180, 90);
    m_windPie->setAccessibleName(QStringLiteral("Směr větru"));

    m_temperatureCaption = label(m_readingsPanel, "temperatureCaption", QStringLiteral("Aktuální teplota"), 32, 2);
    m_temperatureLabel = label(m_readingsPanel, "temperatureLabel", QString(), 116, 2);
    m_temperatureLabel->setFont(sansFont(11, true));
    m_windCaption = label(m_readingsPanel, "windCaption", QStringLiteral("Vítr fouká v úhlu"), 32, 18);
    m_windLabel = label(m_readingsPanel, "windLabel", QString(), 113, 18);
    m_cloudinessCaption = label(m_readingsPanel, "cloudinessCaption", QStringLiteral("Oblačnost:"), 32, 34);
    m_cloudinessLabel = label(m_readingsPanel, "cloudinessLabel", QString(), 87, 34);
    m_ageCaption = label(m_readingsPanel, "ageCaption", QStringLiteral("Aktualizováno před"), 32, 50);
    m_ageLabel = label(m_readingsPanel, "ageLabel", QString(), 132, 50);
    m_startedCaption = label(m_readingsPanel, "startedCaption", QStringLiteral("Spuštěno"), 32, 66);
    m_startedLabel = label(m_readingsPanel, "startedLabel", QString(), 80, 66);
    for (QLabel *text : m_readingsPanel->findChildren<QLabel *>())
        text->setForegroundRole(QPalette::Text);
    m_readingRows = {
        {m_temperatureCaption, m_temperatureLabel, 116}, {m_windCaption, m_windLabel, 113},
        {m_cloudinessCaption, m_cloudinessLabel, 87},    {m_ageCaption, m_ageLabel, 132},
        {m_startedCaption, m_startedLabel, 80},
    };
    showReading(m_temperatureLabel, QStringLiteral("Neznámá"));
    showReading(m_windLabel, QStringLiteral("neznámém"));
    showReading(m_cloudinessLabel, QStringLiteral("Neznámá"));
    showReading(m_ageLabel, QStringLiteral("0"));
    showReading(m_startedLabel, QStringLiteral("neznámo kdy"));

    m_hoverArea = named(new QWidget(m_readingsPanel), "hoverArea");
    m_hoverArea->setGeometry(0, 0, 185, 89);
    m_hoverArea->setMouseTracking(true);
}

// A value stands at its designed place, or further right when its caption
// needs the room.
void MainWindow::showReading(QLabel *value, const QString &text)
{
    constexpr int kCaptionGap = 4;
    constexpr int kPanelMargin = 2;
    for (const ReadingRow &row : m_readingRows) {
        if (row.value == value)
            value->move(qMax(row.valueLeft, row.caption->geometry().right() + 1 + kCaptionGap), value->y());
    }
    fitText(value, text, m_readingsPanel->width() - kPanelMargin);
}

// The update button shows the station's name; it cannot grow into the
// readings beside it.
void MainWindow::showStationName(const QString &name)
{
    fitText(m_updateButton, name, m_updateButton->x() + m_updateButton->width());
}

void MainWindow::createBottom(QWidget *client)
{
    m_statusBar = named(new platform::StatusBar({110, 110}, client), "statusBar");
    m_statusBar->setMouseTracking(true);
    m_statusBar->installEventFilter(this);

    m_forecastLabel = named(new QLabel(client), "forecastLabel");
    m_forecastLabel->setTextFormat(Qt::PlainText);
    m_forecast = QStringLiteral("Bohužel, předpověď počasí na následující den se ze serveru %1 nepodařilo získat.")
                     .arg(kForecastProviderHost);
    m_forecastLabel->setText(m_forecast);
    m_forecastLabel->setAlignment(Qt::AlignCenter);
    m_forecastLabel->setWordWrap(true);
    m_forecastLabel->setFont(sansFont(13));
    m_forecastLabel->setCursor(Qt::PointingHandCursor);
    m_forecastLabel->installEventFilter(this);

    // Designed small in a corner; the start-up sequence aligns it to the client area.
    m_webView = named(new platform::WebBrowser(client), "webView");
    m_webView->setGeometry(384, 328, 67, 38);

    // Above the client area and never seen, but a real control with a text:
    // the downloader finds it by that text.
    m_recordEdit = edit(client, "recordEdit", QStringLiteral("Pocasi"), QRect(100, -100, 213, 21));
    // A record is taken whole, however long.
    m_recordEdit->setMaxLength(std::numeric_limits<int>::max());
}

void MainWindow::createSettingsPanel(QWidget *client)
{
    m_settingsHeading = label(client, "settingsHeading", QStringLiteral("Nastavení"), 175, 98);
    m_settingsHeading->setFont(sansFont(21, true));
    m_settingsHeading->resize(m_settingsHeading->sizeHint().expandedTo(QSize(100, 24)));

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

    m_compactGroup = groupBox(client, "compactGroup", QStringLiteral(" TinyOvzdušák "), QRect(192, 179, 249, 84));
    m_opacityLabel = label(m_compactGroup, "opacityLabel", QStringLiteral("Průhlednost"), 8, 20);
    m_opacityEdit = edit(m_compactGroup, "opacityEdit", QStringLiteral("175"), QRect(72, 16, 33, 21));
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
    m_proxyHint->resize(409, qMax(13, m_proxyHint->heightForWidth(409)));
    m_saveButton = named(new QPushButton(QStringLiteral("Uložit"), client), "saveButton");
    m_saveButton->setGeometry(148, 300, 75, 25);
    m_closeSettingsButton = named(new QPushButton(QStringLiteral("Zavřít"), client), "closeSettingsButton");
    m_closeSettingsButton->setGeometry(228, 300, 75, 25);

    // Check boxes may take their group's whole width, but no more: the groups
    // stand side by side.
    for (QGroupBox *group : {m_generalGroup, m_compactGroup}) {
        for (QCheckBox *box : group->findChildren<QCheckBox *>())
            fitText(box, box->text(), group->width() - 2);
    }
}

QFont MainWindow::defaultFont()
{
    return sansFont(11);
}
