// The page view in the program's own process, for sessions where the helper's
// window cannot be embedded (Wayland). A module of its own, so that the
// program links the web engine only through it.
#include "platform/web/PageView.h"
#include "platform/web/engine/EngineSetup.h"
#include "platform/web/engine/EnginePageView.h"

#include <QObject>

namespace platform {

class InProcessPageViews : public QObject, public PageViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVZ_PAGE_VIEW_FACTORY_IID)
    Q_INTERFACES(platform::PageViewFactory)
public:
    void prepare(bool softwareDrawing) override
    {
        if (m_prepared)
            return;
        prepareWebEngine(softwareDrawing);
        m_prepared = true;
    }

    std::unique_ptr<PageView> create(QWidget *parent, PageEvents events, bool softwareDrawing) override
    {
        prepare(softwareDrawing);
        return std::make_unique<EnginePageView>(parent, std::move(events));
    }

private:
    bool m_prepared = false;
};

} // namespace platform

#include "PageViewModule.moc"
