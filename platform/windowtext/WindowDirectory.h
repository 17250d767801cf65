#pragma once

#include "platform/windowtext/WindowTextTypes.h"

#include <QHash>
#include <QMutex>
#include <optional>

namespace platform {

// What a publisher shows of its windows, kept apart from the widgets so that
// the bus thread can answer from it while the windows' thread is busy. The
// windows' thread writes it, the bus thread reads it.
class WindowDirectory
{
public:
    struct Entry
    {
        QString caption;
        qint64 activatedNs = 0;
        ControlInfoList controls;
    };

    void setWindow(quint32 id, const Entry &entry);
    void removeWindow(quint32 id);
    void setCaption(quint32 id, const QString &caption);
    void setActivated(quint32 id, qint64 activatedNs);
    void setControlText(quint32 window, quint32 control, const QString &text);

    WindowInfoList windows() const;
    // Nothing for a window that is not published.
    std::optional<ControlInfoList> controls(quint32 window) const;

private:
    mutable QMutex m_mutex;
    QHash<quint32, Entry> m_entries;
};

} // namespace platform
