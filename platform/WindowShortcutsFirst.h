#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// Gives the window's own shortcuts for these keys priority over the focused
// control's use of the same keys (an edit or a page takes Ctrl+A as "select
// all" for itself), as the window's menu keys work from anywhere in it.
class WindowShortcutsFirst : public QObject
{
    Q_OBJECT
public:
    WindowShortcutsFirst(QWidget *window, QList<QKeySequence> keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QList<QKeySequence> m_keys;
};

} // namespace platform
