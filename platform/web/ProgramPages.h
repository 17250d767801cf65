#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

namespace platform {

// Pages the program draws itself live at "ovzdusak2:<name>". Their scripts
// may fetch from web services that allow any origin; no web page can read
// them, as each has an opaque origin of its own.
inline constexpr char kProgramPageScheme[] = "ovzdusak2";

// Makes the scheme known to the web engine. Must run before the application
// object exists.
void registerProgramPageScheme();

// Answers every load of a program page, a refresh included, with the page
// drawn anew.
class ProgramPageHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using Draw = std::function<QByteArray(const QString &name)>;

    explicit ProgramPageHandler(Draw draw, QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    Draw m_draw;
};

} // namespace platform
