#pragma once

#include "core/warnings/WarningsDocument.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class FileDownload;

// The wall clock's moment, as the warnings count time.
core::warnings::Moment warningsNow();

// The national service's warnings document, one for the whole country and
// every place: fetched through the downloader into a folder of the program's
// own cache, the last good one kept there with the time it was read. The
// downloader keeps it for a few minutes and then asks whether it changed, so
// that an unchanged document costs a few hundred bytes.
//
// It is fetched only while a place needs it: at once, every 10 minutes while
// periodic updates are on (sooner after a failure), and when the owner asks
// (an update by the user, a wake from sleep, back online); never offline. A
// fetch that fails, or a document that cannot be read, leaves the last good
// one in place, no longer verified.
class WarningsSource : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<QString()> downloader;
        std::function<bool()> offline;
        // Whether periodic updates are on.
        std::function<bool()> periodic;
    };

    static constexpr int kFetchMinutes = 10;

    WarningsSource(Settings settings, QObject *parent = nullptr);
    ~WarningsSource() override;

    // A place needs the warnings: the kept document is read at once and a
    // fetch follows when due.
    void setNeeded(bool needed);
    // Fetches now, unless not needed, offline or one runs already.
    void fetch();
    // The schedule's check; the owner calls it as time passes.
    void fetchIfDue();
    void setOffline(bool offline);

    const std::optional<core::warnings::WarningsDocument> &document() const { return m_document; }
    // When the document was last read well (fetched, or kept from before).
    std::optional<core::warnings::Moment> readAt() const { return m_readAt; }
    bool isFetching() const;
    // The first fetch of this run has not ended yet, and none is kept.
    bool isPending() const;
    // Read well at most 30 minutes ago, and the last fetch did not fail.
    bool isVerified(core::warnings::Moment now) const;
    // Why the last fetch failed, in Czech; empty after a good one.
    const QString &problem() const { return m_problem; }

Q_SIGNALS:
    // A document was read, or a fetch began or failed.
    void changed();

private:
    void readKept();
    void onFetched();
    void onFailed(const QString &problem);
    qint64 waitAfterLastFetchMs() const;

    Settings m_settings;
    FileDownload *m_download;
    bool m_needed = false;
    bool m_keptRead = false;
    std::optional<core::warnings::WarningsDocument> m_document;
    std::optional<core::warnings::Moment> m_readAt;
    QString m_problem;
    // When the last fetch ended (platform::clockMs()), and how many failed in a row.
    std::optional<qint64> m_lastFetchMs;
    int m_failures = 0;
};
