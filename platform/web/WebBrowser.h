#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

class PageView;

// The embedded web view: the program asks it only to go to an address and to
// load the current page again.
//
// The web engine costs far more than the rest of the program, so the page's
// view exists only while it can be seen: it is made after the window's first
// paint, and released a little while after it was hidden. The browser keeps
// where it was, and loads that page anew when it is shown again.
//
// On X11 the view is the helper program ovzdusak2-web, a process of its own
// whose window is embedded here and which ends with the view: the program
// itself never loads the web engine. Where a window of another process cannot
// be embedded (Wayland), the view runs in this process, from a module loaded
// only then.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    // Before the application object exists, after WebRendering::choose():
    // where the page will be shown in this process (a Wayland session), its
    // module is loaded and the web engine readied now, as the engine needs.
    static void prepareBeforeApplication();

    // Where the helper program and the module are: beside the program (a
    // portable program folder), or where they are installed.
    static QString pageViewFile(const QString &name);

    void Navigate(const QString &address);
    void Refresh();

    QString currentAddress() const;

    // Serves the program's own pages (see ProgramPages.h) to this view: every
    // load, a refresh too, draws the page anew.
    void servePages(std::function<QByteArray(const QString &name)> draw);

    // While kept, a hidden view is not released: showing it again then needs
    // no new load (for when the program must not go to the network).
    void setKeptWhileHidden(bool kept);

    // Whether the engine's view exists now (on X11: its helper process runs).
    bool hasEngineView() const { return m_view != nullptr; }
    void setReleaseDelayForTesting(int ms) { m_releaseTimer.setInterval(ms); }

    // The text of the page shown, as the engine has it; an empty text without
    // a view. Only tests read it: the page may be in another process.
    void readPageText(std::function<void(const QString &text)> done);

Q_SIGNALS:
    // The engine was asked for a page: an address, or the current page again.
    // Sent at once, while the engine's own signals come later.
    void loadRequested();
    void loadStarted();
    void loadFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createView();
    std::unique_ptr<PageView> makeView();
    void load();
    void releaseView();
    void dropView();
    void onViewLost(bool stoppedAnswering);
    bool canBeSeen() const;
    void onSeenChanged();

    std::unique_ptr<PageView> m_view;
    std::function<QByteArray(const QString &name)> m_drawPage;
    QUrl m_address;
    QTimer m_releaseTimer;
    bool m_keptWhileHidden = false;
    bool m_seen = false;
    // The last view crashed: none is made again until the page is wanted anew.
    bool m_waitingAfterCrash = false;
};

} // namespace platform
