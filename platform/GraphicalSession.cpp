#include "platform/GraphicalSession.h"

#include <QMessageLogger>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The state of the one connection attempt; the message handler is a plain function.
std::vector<HeldMessage> heldMessages;
QString connectingProgram;
int statusWithoutSession = kNoGraphicalSessionStatus;

QString describedVariable(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QStringLiteral("%1 nenastaveno").arg(QLatin1String(name))
                           : QStringLiteral("%1=„%2“").arg(QLatin1String(name), value);
}

QString noSessionText()
{
    return QStringLiteral("%1: nebylo nalezeno žádné grafické prostředí (%2, %3). "
                          "Program potřebuje běžící grafické sezení X11 nebo Wayland.\n")
        .arg(connectingProgram, describedVariable("DISPLAY"), describedVariable("WAYLAND_DISPLAY"));
}

// Qt's own lines about the failed plugins would only bury the reason; they
// are held back and shown only when the connection succeeds after all.
void holdOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs(noSessionText().toUtf8().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(statusWithoutSession);
    }
    heldMessages.push_back({type, QByteArray(context.category), text});
}

void passOn(const HeldMessage &message)
{
    const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
    const QByteArray text = message.text.toUtf8();
    switch (message.type) {
    case QtDebugMsg:
        logger.debug("%s", text.constData());
        break;
    case QtInfoMsg:
        logger.info("%s", text.constData());
        break;
    default:
        logger.warning("%s", text.constData());
        break;
    }
}

} // namespace

std::unique_ptr<QApplication> openGraphicalSession(int &argc, char **argv, const QString &program, int noSessionStatus)
{
    connectingProgram = program;
    statusWithoutSession = noSessionStatus;
    const QtMessageHandler previous = qInstallMessageHandler(holdOrGiveUp);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : heldMessages)
        passOn(message);
    heldMessages.clear();
    return application;
}

} // namespace platform
