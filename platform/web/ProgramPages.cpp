#include "platform/web/ProgramPages.h"

#include <QBuffer>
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
