/*
 * Builds the window's controls at fixed pixel positions, with their start texts and limits. Small
 * helpers create, name and place one control each; the create functions use them and store the
 * pointers in TMain's members. Parents own the controls, so nothing is deleted here. Creation
 * order matters, since a later sibling lies above an earlier one, and the constructor must call
 * these functions before it connects handlers that use the pointers.
 */
#include "viewer/Endpoints.h"
#include "viewer/Fonts.h"
#include "viewer/PictureSets.h"
#include "viewer/TMain.h"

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

// Returns the same pointer with its own type, so creating, naming and storing a control fit in one
// expression. The name must be Latin-1.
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
    // Fits the label to its text in the font it has now. A later change of text or font needs
    // another adjustSize(), or the label keeps its old size and cuts the text.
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

// Ties the arrows to an edit with the range 0 to maximum. The height of 21 matches the edits, and
// callers pass the edit's right end as the position: Edit1 starts at 59 and is 25 wide, so UpDown1
// sits at 84.
platform::UpDown *upDown(QWidget *parent, const char *name, QLineEdit *associate, int maximum, QPoint at)
{
    auto *result = named(new platform::UpDown(associate, 0, maximum, parent), name);
    result->setGeometry(QRect(at, QSize(16, 21)));
    return result;
}

// The start tick is set before connectHandlers() runs, so it calls no handler.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, QRect place, bool ticked)
{
    auto *result = named(new QCheckBox(text, parent), name);
    result->setGeometry(place);
    result->setChecked(ticked);
    return result;
}

// Auto-raise draws the button flat until the mouse is over it.
QToolButton *flatButton(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *result = named(new QToolButton(parent), name);
    result->setText(text);
    result->setAutoRaise(true);
    result->setGeometry(place);
    return result;
}

} // namespace

void TMain::createTopPanel(QWidget *client)
{
    // Has no geometry here; alignControls() stretches it over the window's width.
    Panel1 = named(new QFrame(client), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);

    GroupBox2 = groupBox(Panel1, "GroupBox2", QStringLiteral(" Aktualizace "), QRect(3, 0, 126, 84));
    Label10 = label(GroupBox2, "Label10", QStringLiteral("Ovzdušák"), 5, 16);
    Edit1 = edit(GroupBox2, "Edit1", QStringLiteral("30"), QRect(59, 11, 25, 21));
    UpDown1 = upDown(GroupBox2, "UpDown1", Edit1, 999, QPoint(84, 11));
    Label16 = label(GroupBox2, "Label16", QStringLiteral("min"), 103, 15);
    Label4 = label(GroupBox2, "Label4", QStringLiteral("Počasí"), 5, 39);
    Edit4 = edit(GroupBox2, "Edit4", QStringLiteral("30"), QRect(59, 34, 25, 21));
    UpDown3 = upDown(GroupBox2, "UpDown3", Edit4, 100, QPoint(84, 34));
    Label19 = label(GroupBox2, "Label19", QStringLiteral("min"), 103, 38);
    Label5 = label(GroupBox2, "Label5", QStringLiteral("WebCam"), 5, 63);
    Edit5 = edit(GroupBox2, "Edit5", QStringLiteral("30"), QRect(59, 58, 25, 21));
    UpDown4 = upDown(GroupBox2, "UpDown4", Edit5, 100, QPoint(84, 58));
    Label2 = label(GroupBox2, "Label2", QStringLiteral("sec"), 102, 62);

    GroupBox3 = groupBox(Panel1, "GroupBox3", QStringLiteral(" Zdrojová data "), QRect(130, 0, 136, 59));
    ComboBox1 = named(new QComboBox(GroupBox3), "ComboBox1");
    ComboBox1->setGeometry(4, 12, 129, 21);
    ComboBox2 = named(new QComboBox(GroupBox3), "ComboBox2");
    ComboBox2->setGeometry(4, 34, 129, 21);
    ComboBox2->setFont(sansFont(9));

    SpeedButton1 = flatButton(Panel1, "SpeedButton1", QStringLiteral("Ovzdušák2"), QRect(131, 59, 134, 13));
    SpeedButton1->setFont(sansFont(11, true));
    SpeedButton2 = flatButton(Panel1, "SpeedButton2", QStringLiteral("Aktualizovat"), QRect(131, 72, 134, 13));

    // Runs last because the readings panel is a child of Panel1, which has to exist first.
    createReadingsPanel();
}

void TMain::createReadingsPanel()
{
    Panel2 = named(new QFrame(Panel1), "Panel2");
    // Fits the designed client width: 267 + 182 = 449 of 451 pixels. A wider panel would be cut at
    // the window's edge.
    Panel2->setGeometry(267, -1, 182, 84);
    Panel2->setFrameShape(QFrame::NoFrame);
    // Without this the white set in the palette below would not be painted, as a child widget
    // otherwise shows its parent's background.
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);

    Image = named(new QLabel(Panel2), "Image");
    Image->setGeometry(0, 2, 34, 81);
    Image->setAlignment(Qt::AlignCenter);

    Pie1 = named(new platform::Pie(Panel2), "Pie1");
    Pie1->setGeometry(40, 5, 65, 68);
    // Start angles only; the first record with a usable wind direction replaces them, and one
    // without hides the pie.
    Pie1->setAngles(180, 90);

    Label8 = label(Panel2, "Label8", QStringLiteral("Aktuální teplota"), 32, 2);
    Label9 = label(Panel2, "Label9", QStringLiteral("Neznámá"), 116, 2);
    Label9->setFont(sansFont(11, true));
    // label() measured the text in the smaller default font, so the bold one needs a new fit.
    Label9->adjustSize();
    Label12 = label(Panel2, "Label12", QStringLiteral("Vítr fouká v úhlu"), 32, 18);
    Label13 = label(Panel2, "Label13", QStringLiteral("neznámém"), 113, 18);
    Label1 = label(Panel2, "Label1", QStringLiteral("Oblačnost:"), 32, 34);
    Label18 = label(Panel2, "Label18", QStringLiteral("Neznámá"), 87, 34);
    Label7 = label(Panel2, "Label7", QStringLiteral("Aktualizováno před"), 32, 50);
    Label6 = label(Panel2, "Label6", QStringLiteral("0"), 132, 50);
    Label14 = label(Panel2, "Label14", QStringLiteral("Spuštěno"), 32, 66);
    Label15 = label(Panel2, "Label15", QStringLiteral("neznámo kdy"), 80, 66);

    // Created last so that it lies above the labels and pictures and receives the mouse moves for
    // the whole panel. It paints nothing itself, so they stay visible through it.
    PaintBox1 = named(new QWidget(Panel2), "PaintBox1");
    // Slightly larger than Panel2 (185 by 89 against 182 by 84), so no edge is left uncovered; the
    // parent clips the rest.
    PaintBox1->setGeometry(0, 0, 185, 89);
    // Delivers moves with no button held; otherwise PaintBox1MouseMove() would run only during a
    // drag.
    PaintBox1->setMouseTracking(true);
}

void TMain::createBottom(QWidget *client)
{
    // The two widths add up to 220, the value kLinkPanelStart repeats in TMainRecord.cpp. Change
    // them together, or the clickable area no longer matches the panel.
    StatusBar = named(new platform::StatusBar({110, 110}, client), "StatusBar");
    // The cursor has to change while the mouse merely passes over, so moves are needed without a
    // pressed button.
    StatusBar->setMouseTracking(true);
    StatusBar->installEventFilter(this);

    Predpoved = named(new QLabel(client), "Predpoved");
    Predpoved->setTextFormat(Qt::PlainText);
    // Shown until a record arrives; PocasiChange() then replaces it with field 9.
    Predpoved->setText(QStringLiteral("Bohužel, předpověď počasí na následující den se ze serveru %1 nepodařilo získat.")
                           .arg(kForecastProviderHost));
    Predpoved->setAlignment(Qt::AlignCenter);
    Predpoved->setWordWrap(true);
    Predpoved->setFont(sansFont(13));
    Predpoved->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so the filter recognises the click from the mouse release.
    Predpoved->installEventFilter(this);

    // Designed small in a corner; the start-up sequence aligns it to the client area.
    CppWebBrowser1 = named(new platform::WebBrowser(client), "CppWebBrowser1");
    CppWebBrowser1->setGeometry(384, 328, 67, 38);

    // Above the client area and never seen, but a real control with a text:
    // the downloader finds it by that text.
    Pocasi = edit(client, "Pocasi", QStringLiteral("Pocasi"), QRect(100, -100, 213, 21));
    // A record is taken whole, however long.
    Pocasi->setMaxLength(std::numeric_limits<int>::max());
}

// There is no panel widget: the controls are direct children of the client area, in the space the
// web view takes once it is aligned and raised. All of them lie between y 98 and 325, inside the
// web view's 87 to 366 at the designed size.
void TMain::createSettingsPanel(QWidget *client)
{
    Label22 = label(client, "Label22", QStringLiteral("Nastavení"), 175, 98);
    Label22->setFont(sansFont(21, true));
    // Replaces the size label() measured before the larger font was set.
    Label22->resize(100, 24);

    GroupBox5 = groupBox(client, "GroupBox5", QStringLiteral(" Obecné "), QRect(8, 128, 177, 107));
    // The ticks given here are the defaults in force until loadSettings() runs on the first show.
    CheckBox2 = checkBox(GroupBox5, "CheckBox2", QStringLiteral("Offline režim"), QRect(8, 16, 161, 17), false);
    CheckBox3 = checkBox(GroupBox5, "CheckBox3", QStringLiteral("Při ukončení uložit nastavení"), QRect(8, 33, 161, 17), false);
    CheckBox4 = checkBox(GroupBox5, "CheckBox4", QStringLiteral("Po spuštění stáhnout data"), QRect(8, 50, 161, 17), true);
    CheckBox6 = checkBox(GroupBox5, "CheckBox6", QStringLiteral("Neaktualizovat PočWebCam"), QRect(9, 67, 161, 17), false);
    CheckBox7 = checkBox(GroupBox5, "CheckBox7", QStringLiteral("Spouštět minimalizovaně"), QRect(10, 84, 159, 17), false);

    GroupBox4 = groupBox(client, "GroupBox4", QStringLiteral(" Získávání dat "), QRect(192, 128, 249, 49));
    Label20 = label(GroupBox4, "Label20", QStringLiteral("ZDK"), 8, 22);
    ZDKpath = edit(GroupBox4, "ZDKpath", QString(), QRect(48, 17, 167, 21));
    SpeedButton3 = flatButton(GroupBox4, "SpeedButton3", QString(), QRect(216, 17, 25, 23));
    // The button has no text, so the icon is its only marking.
    SpeedButton3->setIcon(browseIcon());

    GroupBox1 = groupBox(client, "GroupBox1", QStringLiteral(" TinyOvzdušák "), QRect(192, 179, 249, 84));
    Label17 = label(GroupBox1, "Label17", QStringLiteral("Průhlednost"), 8, 20);
    Edit2 = edit(GroupBox1, "Edit2", QStringLiteral("175"), QRect(72, 16, 33, 21));
    // The range ends at 255, the top of an 8-bit alpha value.
    UpDown2 = upDown(GroupBox1, "UpDown2", Edit2, 255, QPoint(105, 16));
    CheckBox1 = checkBox(GroupBox1, "CheckBox1", QStringLiteral("Při přejezdu myši přes okno zviditelnit"), QRect(8, 43, 233, 17), true);
    CheckBox5 = checkBox(GroupBox1, "CheckBox5", QStringLiteral("Okno vždy navrchu"), QRect(9, 61, 232, 17), true);

    Label11 = label(client, "Label11",
                    QStringLiteral("Proxy server nakonfigurujte v souboru nastavení (ini) použitého downloaderu dat (ZDK)"), 24, 272);
    Label11->resize(409, 13);
    Button2 = named(new QPushButton(QStringLiteral("Uložit"), client), "Button2");
    Button2->setGeometry(148, 300, 75, 25);
    Button3 = named(new QPushButton(QStringLiteral("Zavřít"), client), "Button3");
    Button3->setGeometry(228, 300, 75, 25);
}

// The constructor sets this font on the window before creating any control, so children inherit it
// and label() measures with it.
QFont TMain::defaultFont()
{
    return sansFont(11);
}
