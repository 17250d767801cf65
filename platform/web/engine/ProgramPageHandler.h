#pragma once

#include "platform/web/PageView.h"

#include <QWebEngineUrlSchemeHandler>

namespace platform {

// Makes the program's page scheme known to the web engine. Must run before
// the engine starts (before the application object exists, where possible).
void registerProgramPageScheme();

// Answers every load of a program page, a refresh included, with the page
// drawn anew by its source, which may answer later.
class ProgramPageHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    explicit ProgramPageHandler(ProgramPageSource source, QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    ProgramPageSource m_source;
};

} // namespace platform
