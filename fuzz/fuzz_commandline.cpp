// Command-line splitting: parameters never hold a quote or a NUL, quoting
// each parameter and splitting again gives the same list, and text without
// quotes splits exactly at the separators.
#include "FuzzInput.h"

#include "platform/CommandLine.h"

#include <QStringList>

namespace {

bool isSeparator(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The quote-free case, written directly: cut at separators, stop at a NUL.
QStringList referenceWithoutQuotes(const QString &text)
{
    QStringList parameters;
    QString current;
    for (const QChar c : text) {
        if (c.unicode() == 0)
            break;
        if (isSeparator(c)) {
            if (!current.isEmpty())
                parameters.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        parameters.append(current);
    return parameters;
}

QString quotedJoin(const QStringList &parameters)
{
    QStringList quoted;
    for (const QString &p : parameters)
        quoted.append(u'"' + p + u'"');
    return quoted.join(u' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.text();

    const QStringList parameters = platform::splitCommandLine(text);

    QStringList nonEmpty;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QString &p = parameters[i];
        FUZZ_CHECK(!p.contains(u'"'));
        FUZZ_CHECK(!p.contains(QChar(0)));
        // An empty parameter only comes from a quote left open at the very end.
        if (p.isEmpty()) {
            FUZZ_CHECK(i == parameters.size() - 1);
            FUZZ_CHECK(text.contains(u'"'));
        } else {
            nonEmpty.append(p);
        }
    }

    // An empty pair of quotes reads as a blank, so empty parameters cannot
    // survive quoting; all others must.
    FUZZ_CHECK(platform::splitCommandLine(quotedJoin(parameters)) == nonEmpty);

    if (!text.contains(u'"'))
        FUZZ_CHECK(parameters == referenceWithoutQuotes(text));
    return 0;
}
