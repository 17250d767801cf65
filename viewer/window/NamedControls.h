#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QToolButton;
class QWidget;

namespace platform {
class UpDown;
}

// Controls placed by the window's fixed design, each named after its role:
// tests, the settings table and other programs find them by that name.

template <typename Object>
Object *named(Object *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Labels show texts from the network: never as markup.
QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y);
QGroupBox *groupBox(QWidget *parent, const char *name, const QString &caption, QRect place);
QLineEdit *edit(QWidget *parent, const char *name, const QString &text, QRect place);
platform::UpDown *upDown(QWidget *parent, const char *name, QLineEdit *associate, int maximum, QPoint at);
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, QRect place, bool ticked);
QToolButton *flatButton(QWidget *parent, const char *name, const QString &text, QRect place);
