#include "viewer/window/NamedControls.h"

#include "platform/UpDown.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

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
