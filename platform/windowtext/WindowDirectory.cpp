#include "platform/windowtext/WindowDirectory.h"

#include "core/Limits.h"

#include <QMutexLocker>

namespace platform {

void WindowDirectory::setWindow(quint32 id, const Entry &entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.insert(id, entry);
}

void WindowDirectory::removeWindow(quint32 id)
{
    QMutexLocker lock(&m_mutex);
    m_entries.remove(id);
}

void WindowDirectory::setCaption(quint32 id, const QString &caption)
{
    QMutexLocker lock(&m_mutex);
    if (const auto it = m_entries.find(id); it != m_entries.end())
        it->caption = caption;
}

void WindowDirectory::setActivated(quint32 id, qint64 activatedNs)
{
    QMutexLocker lock(&m_mutex);
    if (const auto it = m_entries.find(id); it != m_entries.end())
        it->activatedNs = activatedNs;
}

void WindowDirectory::setControlText(quint32 window, quint32 control, const QString &text)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.find(window);
    if (it == m_entries.end())
        return;
    for (ControlInfo &info : it->controls) {
        if (info.id == control)
            info.text = text.left(core::limits::kWindowTextChars);
    }
}

WindowInfoList WindowDirectory::windows() const
{
    QMutexLocker lock(&m_mutex);
    WindowInfoList windows;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        windows.append({it.key(), it->caption.left(core::limits::kWindowTextChars), it->activatedNs});
    return windows;
}

std::optional<ControlInfoList> WindowDirectory::controls(quint32 window) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(window);
    if (it == m_entries.cend())
        return std::nullopt;
    return it->controls;
}

} // namespace platform
