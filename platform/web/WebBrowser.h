#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

class QWebEngineView;

namespace platform {

// The embedded web view: the program asks it only to go to an address and to
// load the current page again.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);

    void Navigate(const QString &address);
    void Refresh();

    QString currentAddress() const;

    // Serves the program's own pages (see ProgramPages.h) to this view: every
    // load, a refresh too, draws the page anew.
    void servePages(std::function<QByteArray(const QString &name)> draw);

Q_SIGNALS:
    void loadStarted();
    void loadFinished(bool ok);

private:
    QWebEngineView *m_view;
};

} // namespace platform
