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
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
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
