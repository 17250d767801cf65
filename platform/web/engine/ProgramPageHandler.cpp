#include "platform/web/engine/ProgramPageHandler.h"

#include "platform/web/ProgramPages.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace platform {

void registerProgramPageScheme()
{
    QWebEngineUrlScheme scheme(kProgramPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Not a local scheme: the engine lets local content reach no remote
    // address, and a page such as the forecast fetches from the forecast
    // service. Each page gets an origin of its own that nothing shares.
    scheme.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

ProgramPageHandler::ProgramPageHandler(ProgramPageSource source, QObject *parent)
      : QWebEngineUrlSchemeHandler(parent), m_source(std::move(source))
{
}

// The engine drops a job whose load was cancelled: a late answer finds none.
void ProgramPageHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QPointer<QWebEngineUrlRequestJob> pending(job);
    m_source(job->requestUrl().path(), [pending](const QByteArray &page) {
        if (!pending)
            return;
        auto *body = new QBuffer(pending);
        body->setData(page);
        pending->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
    });
}

} // namespace platform
