#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <qwindowdefs.h>

class QWidget;

namespace platform {

// Tells when the window manager changes the frame around a top-level window.
// An X11 window manager announces a window's frame some time after the window
// was shown or its kind changed, and Qt passes that on with no event of its own.
class FrameWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit FrameWatcher(QWidget *window);
    ~FrameWatcher() override;

    // The frame's widths as the window manager gives them, in the program's
    // units (fractions of them at a scale factor other than 1).
    QMarginsF frame() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void frameChanged();

private:
    void check();
    WId nativeWindow() const;

    QWidget *m_window;
    QMarginsF m_last;
};

} // namespace platform
