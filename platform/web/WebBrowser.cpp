#include "platform/web/WebBrowser.h"

#include "platform/web/ProgramPages.h"

#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace platform {

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent), m_view(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, &WebBrowser::loadStarted);
    connect(m_view, &QWebEngineView::loadFinished, this, &WebBrowser::loadFinished);
}

void WebBrowser::Navigate(const QString &address)
{
    m_view->setUrl(QUrl::fromUserInput(address));
}

// A reload that goes back to the server, so that a webcam picture is new.
void WebBrowser::Refresh()
{
    m_view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

// Views share their profile: the handler of the view set up last serves them
// all. The profile keeps a scheme taken after its handler has gone.
void WebBrowser::servePages(std::function<QByteArray(const QString &name)> draw)
{
    QWebEngineProfile *profile = m_view->page()->profile();
    profile->removeUrlScheme(kProgramPageScheme);
    profile->installUrlSchemeHandler(kProgramPageScheme, new ProgramPageHandler(std::move(draw), this));
}

QString WebBrowser::currentAddress() const
{
    return m_view->url().toString();
}

} // namespace platform
