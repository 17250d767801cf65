#include "ModalAnswerer.h"

#include <QApplication>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent)
{
    // A modal box runs its own event loop, which keeps this timer ticking.
    connect(&m_poll, &QTimer::timeout, this, &ModalAnswerer::answerOpenBox);
    m_poll.start(20);
}

void ModalAnswerer::answerOpenBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_boxes.append({box->icon(), box->windowTitle(), box->text()});
    if (QAbstractButton *button = box->defaultButton())
        button->click();
    else
        box->accept();
}
