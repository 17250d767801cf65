#include "platform/CommandLine.h"

namespace platform {

namespace {

bool isSeparator(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList splitCommandLine(const QString &text)
{
    QStringList parameters;
    qsizetype at = 0;
    const qsizetype end = text.size();
    for (;;) {
        // Blanks, and empty pairs of quotes where a parameter would begin.
        for (;;) {
            while (at < end && isSeparator(text[at]))
                ++at;
            if (at + 1 < end && text[at] == u'"' && text[at + 1] == u'"')
                at += 2;
            else
                break;
        }
        if (at >= end || text[at] == QChar(0))
            return parameters;

        QString parameter;
        while (at < end && !isSeparator(text[at]) && text[at] != QChar(0)) {
            if (text[at] == u'"') {
                ++at;
                while (at < end && text[at] != u'"' && text[at] != QChar(0))
                    parameter += text[at++];
                if (at < end && text[at] == u'"')
                    ++at;
            } else {
                parameter += text[at++];
            }
        }
        parameters.append(parameter);
    }
}

} // namespace platform
