#pragma once

#include <QSortFilterProxyModel>

namespace platform {

// For a file dialog (QFileDialog::setProxyModel): while active, only folders
// and files that may be run are listed. The dialog's own permission filter
// cannot say this: it hides every readable file as soon as it is asked for
// executable ones.
class ExecutablesFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setActive(bool active);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_active = false;
};

} // namespace platform
