#pragma once

#include <QString>
#include <QWidget>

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

Q_SIGNALS:
    void loadStarted();
    void loadFinished(bool ok);

private:
    QWebEngineView *m_view;
};

} // namespace platform
