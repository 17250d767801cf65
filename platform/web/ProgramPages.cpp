#include "platform/web/ProgramPages.h"

#include <QBuffer>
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

ProgramPageHandler::ProgramPageHandler(Draw draw, QObject *parent)
      : QWebEngineUrlSchemeHandler(parent), m_draw(std::move(draw))
{
}

void ProgramPageHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    auto *page = new QBuffer(job);
    page->setData(m_draw(job->requestUrl().path()));
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), page);
}

} // namespace platform
