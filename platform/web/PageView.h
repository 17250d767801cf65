#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// What a page view tells the web browser that drives it. Plain callbacks,
// not signals: a view may come from a module loaded at run time.
struct PageEvents
{
    std::function<void()> started;
    std::function<void(bool ok)> finished;
    std::function<void(const QUrl &address)> addressChanged;
    // The view ended on its own: its process crashed, or stopped answering
    // when asked (stoppedAnswering). The browser makes a new one when the
    // page is wanted again.
    std::function<void(bool stoppedAnswering)> lost;
};

// Draws the program's own page of that name; the answer may come later.
using ProgramPageSource =
    std::function<void(const QString &name, std::function<void(const QByteArray &page)> answer)>;

// One engine's page on screen. Whether the engine runs in this process or in
// a helper process of its own is the implementation's business.
class PageView
{
public:
    virtual ~PageView() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &address) = 0;
    // Loads the current page again from the server, not from a cache.
    virtual void reload() = 0;
    virtual void setPageSource(ProgramPageSource source) = 0;
    // The page's text as the engine has it now, for tests that read what is shown.
    virtual void readText(std::function<void(const QString &text)> done) = 0;
};

// The in-process view comes from a module that only a session without X11
// loads, so that the program itself does not link the web engine.
class PageViewFactory
{
public:
    virtual ~PageViewFactory() = default;
    // Readies the web engine; before the application object exists, as the
    // engine needs. softwareDrawing: it draws without OpenGL (see WebRendering).
    virtual void prepare(bool softwareDrawing) = 0;
    virtual std::unique_ptr<PageView> create(QWidget *parent, PageEvents events, bool softwareDrawing) = 0;
};

} // namespace platform

#define OVZ_PAGE_VIEW_FACTORY_IID "org.example.autor.ovzdusak2.PageViewFactory/1"
Q_DECLARE_INTERFACE(platform::PageViewFactory, OVZ_PAGE_VIEW_FACTORY_IID)
