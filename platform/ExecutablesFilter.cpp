#include "platform/ExecutablesFilter.h"

#include <QFileSystemModel>

namespace platform {

void ExecutablesFilter::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    invalidateFilter();
}

bool ExecutablesFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!m_active || !files)
        return true;
    const QFileInfo info = files->fileInfo(files->index(sourceRow, 0, sourceParent));
    return info.isDir() || info.isExecutable();
}

} // namespace platform
