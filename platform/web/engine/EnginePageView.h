#pragma once

#include "platform/web/PageView.h"

#include <QPointer>

#include <QWebEngineView>

namespace platform {

class ProgramPageHandler;

// The page in the web engine of this process: in the helper process, or in
// the program itself where the helper's window cannot be embedded.
class EnginePageView final : public PageView
{
public:
    EnginePageView(QWidget *parent, PageEvents events);
    ~EnginePageView() override;

    QWidget *widget() override;
    void load(const QUrl &address) override;
    void reload() override;
    void setPageSource(ProgramPageSource source) override;
    void readText(std::function<void(const QString &text)> done) override;

    QWebEngineView *view() const { return m_view; }

private:
    void installPageHandler();

    QPointer<QWebEngineView> m_view;
    ProgramPageHandler *m_pageHandler = nullptr;
};

} // namespace platform
