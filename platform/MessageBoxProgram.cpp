#include "platform/MessageBoxProgram.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

const QString kStop = QStringLiteral("stop");
const QString kInformation = QStringLiteral("information");

} // namespace

QString becomeMessageBox(const QString &boxProgram, const QByteArray &programName, const Message &message,
                         int exitStatus)
{
    const QByteArrayList words{programName,
                               (message.icon == MessageIcon::Stop ? kStop : kInformation).toUtf8(),
                               message.title.toUtf8(), message.text.toUtf8(), QByteArray::number(exitStatus)};
    std::vector<char *> arguments;
    for (const QByteArray &word : words)
        arguments.push_back(const_cast<char *>(word.constData()));
    arguments.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(QFile::encodeName(boxProgram).constData(), arguments.data());
    return QStringLiteral("%1: %2").arg(boxProgram, QString::fromLocal8Bit(std::strerror(errno)));
}

std::optional<BoxRequest> boxRequest(const QStringList &arguments)
{
    if (arguments.size() != 5 || (arguments[1] != kStop && arguments[1] != kInformation))
        return std::nullopt;
    bool ok = false;
    const int status = arguments[4].toInt(&ok);
    if (!ok)
        return std::nullopt;
    return BoxRequest{{arguments[1] == kStop ? MessageIcon::Stop : MessageIcon::Information, arguments[2], arguments[3]},
                      status};
}

} // namespace platform
