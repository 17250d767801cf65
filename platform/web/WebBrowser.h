#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QWebEngineUrlSchemeHandler;
class QWebEngineView;

namespace platform {

// The embedded web view: the program asks it only to go to an address and to
// load the current page again.
//
// The web engine costs far more than the rest of the program, so the engine's
// view exists only while it can be seen: it is made after the window's first
// paint, and released a little while after it was hidden. It then remembers
// where it was, and loads that page anew when it is shown again.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString &address);
    void Refresh();

    QString currentAddress() const;

    // Serves the program's own pages (see ProgramPages.h) to this view: every
    // load, a refresh too, draws the page anew.
    void servePages(std::function<QByteArray(const QString &name)> draw);

    // While kept, a hidden view is not released: showing it again then needs
    // no new load (for when the program must not go to the network).
    void setKeptWhileHidden(bool kept);

    // Whether the engine's view exists now.
    bool hasEngineView() const { return m_view != nullptr; }
    void setReleaseDelayForTesting(int ms) { m_releaseTimer.setInterval(ms); }

Q_SIGNALS:
    // The engine was asked for a page: an address, or the current page again.
    // Sent at once, while the engine's own signals come later.
    void loadRequested();
    void loadStarted();
    void loadFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createView();
    void load();
    void installPageHandler();
    void releaseView();
    bool canBeSeen() const;
    void onSeenChanged();

    QWebEngineView *m_view = nullptr;
    // Says why there is no engine, where it cannot start.
    QLabel *m_unavailable = nullptr;
    QWebEngineUrlSchemeHandler *m_pageHandler = nullptr;
    QUrl m_address;
    QTimer m_releaseTimer;
    bool m_keptWhileHidden = false;
};

} // namespace platform
