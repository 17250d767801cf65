#pragma once

#include "platform/web/PageChannel.h"
#include "platform/web/PageView.h"

#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

class QWindow;

namespace platform {

// The page shown by the helper program (ovzdusak2-web) in a process of its
// own, whose window is embedded here (X11). The helper is started with the
// view and ends with it; what it loads and when it refreshes is said over a
// socket pair, and the program's own pages are drawn here and handed over.
//
// The keyboard: the X server sends key presses to one window, so the page's
// window gets the X input focus while this control has the focus (Tab into
// it, a click in the page), and the program's window gets it back when the
// page passes the focus on or a control of the program is clicked.
class HelperPageView final : public QWidget, public PageView
{
    Q_OBJECT
public:
    HelperPageView(QWidget *parent, PageEvents events, bool softwareDrawing);
    ~HelperPageView() override;

    QWidget *widget() override { return this; }
    void load(const QUrl &address) override;
    void reload() override;
    void setPageSource(ProgramPageSource source) override { m_pageSource = std::move(source); }
    void readText(std::function<void(const QString &text)> done) override;

    // Asks the helper whether it still answers; one that does not within a
    // few seconds is ended and reported lost.
    void checkAnswering();

    // Ends the helper before this returns (when the control itself goes).
    void endNow();

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMessage(quint8 kind, QDataStream &fields);
    void embed(quint64 window);
    void announceEmbedded();
    void keyboardToProgram();
    void onLost();
    void onStoppedAnswering();

    PageEvents m_events;
    ProgramPageSource m_pageSource;
    QProcess *m_process;
    PageChannel *m_channel = nullptr;
    QPointer<QWidget> m_container;
    bool m_embedded = false;
    qint32 m_loadSerial = 0;
    quint32 m_nextRequest = 0;
    QHash<quint32, std::function<void(const QString &)>> m_reading;
    QTimer m_answerTimer;
    quint32 m_pingToken = 0;
    bool m_lost = false;
    bool m_stoppedAnswering = false;
    bool m_pageHasKeyboard = false;
    bool m_focusFromPage = false;
};

} // namespace platform
