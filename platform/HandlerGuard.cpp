#include "platform/HandlerGuard.h"

#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

namespace platform {

namespace {

QString &explicitTitle()
{
    static QString title;
    return title;
}

} // namespace

void setApplicationTitle(const QString &title)
{
    explicitTitle() = title;
}

QString applicationTitle()
{
    return explicitTitle().isEmpty() ? QCoreApplication::applicationName() : explicitTitle();
}

bool runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Error &error) {
        showErrorBox(error.message());
    } catch (const std::exception &error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

bool runUnattended(const std::function<void()> &handler)
{
    QString failure;
    try {
        handler();
        return true;
    } catch (const Error &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(applicationTitle()), qUtf8Printable(errorBoxText(failure)));
    return false;
}

void showErrorBox(const QString &message)
{
    MessageBox::show({MessageIcon::Stop, applicationTitle(), errorBoxText(message)});
}

} // namespace platform
