#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace platform {

namespace {

void showDialog(const Message &message)
{
    QMessageBox box(message.icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Information,
                    message.title, message.text, QMessageBox::Ok);
    box.exec();
}

void printToStandardError(const Message &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
}

} // namespace

void MessageBox::show(const Message &message)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        showDialog(message);
    else
        printToStandardError(message);
}

} // namespace platform
