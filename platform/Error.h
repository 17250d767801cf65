#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// The one kind of error the programs raise; handlers let it escape to the
// handler guard, which shows its message in the standard error box.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    // The same error, raised by the rules of core.
    explicit Error(const core::Error &error) : Error(QString::fromUtf8(error.what())) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace platform
