#include "downloader/Delivery.h"

#include "platform/Clipboard.h"
#include "platform/Error.h"
#include "platform/windowtext/WindowFinder.h"

#include <QFile>

namespace delivery {

WindowOutcome deliverToWindow(const QString &caption, const QString &childText, const QString &text)
{
    const platform::WindowSearch search = platform::findWindowTarget(caption, childText);
    if (!search.windowFound)
        return WindowOutcome::NoWindow;
    if (!search.target)
        return WindowOutcome::NoTargetChild;
    platform::setWindowText(*search.target, text);
    return WindowOutcome::Delivered;
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    if (fileName.isEmpty())
        throw platform::Error(QStringLiteral("Cannot write the file \"\": no file name was given"));
    QFile file(fileName);
    // The flush is checked too: a full disk shows only when the data leaves the buffer.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        throw platform::Error(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, file.errorString()));
}

void copyToClipboard(const QString &text)
{
    platform::copyToClipboard(text);
}

} // namespace delivery
