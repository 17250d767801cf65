#include "platform/web/engine/EnginePageView.h"

#include "platform/web/ProgramPages.h"
#include "platform/web/engine/ProgramPageHandler.h"

#include <QWebEngineProfile>
#include <QWebEngineView>

namespace platform {

EnginePageView::EnginePageView(QWidget *parent, PageEvents events) : m_view(new QWebEngineView(parent))
{
    QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [events] {
        if (events.started)
            events.started();
    });
    QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [events](bool ok) {
        if (events.finished)
            events.finished(ok);
    });
    QObject::connect(m_view, &QWebEngineView::urlChanged, m_view, [events](const QUrl &address) {
        if (events.addressChanged)
            events.addressChanged(address);
    });
}

// Deleting the view ends the page's renderer process.
EnginePageView::~EnginePageView()
{
    delete m_view;
    delete m_pageHandler;
}

QWidget *EnginePageView::widget()
{
    return m_view;
}

void EnginePageView::load(const QUrl &address)
{
    m_view->setUrl(address);
}

// A reload that goes back to the server, so that a webcam picture is new.
void EnginePageView::reload()
{
    m_view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void EnginePageView::setPageSource(ProgramPageSource source)
{
    delete m_pageHandler;
    m_pageHandler = new ProgramPageHandler(std::move(source));
    installPageHandler();
}

// Views share their profile: the handler of the view made last serves them
// all. The profile keeps a scheme taken after its handler has gone.
void EnginePageView::installPageHandler()
{
    QWebEngineProfile *profile = m_view->page()->profile();
    if (profile->urlSchemeHandler(kProgramPageScheme) == m_pageHandler)
        return;
    profile->removeUrlScheme(kProgramPageScheme);
    profile->installUrlSchemeHandler(kProgramPageScheme, m_pageHandler);
}

void EnginePageView::readText(std::function<void(const QString &text)> done)
{
    m_view->page()->toPlainText([done = std::move(done)](const QString &text) { done(text); });
}

} // namespace platform
