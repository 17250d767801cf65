#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QLabel;

namespace platform {
class StatusBar;
}

// The bottom of the window: the status bar (the clock, when the last record
// came, and the record's link, which a click on it opens) and above it the
// next day's forecast sentence, which a click takes to the program's page of
// the next days.
// The window gives it the clock at each tick of the update cycle and the rest
// from each record, and lays it out.
class Footer : public QObject
{
    Q_OBJECT
public:
    explicit Footer(QWidget *client);

    void showClock(const QString &moment);
    void showReceivedAt(const QString &moment);
    void showForecast(const QString &sentence);
    void showLink(const QString &text, const QString &address);
    const QString &linkAddress() const { return m_linkAddress; }

    // Puts the bar at the bottom of the area and the sentence above it, as
    // tall as it needs up to half the area, never above keepFree (unless the
    // area is lower than minimumHeight() below it); returns the sentence's top.
    int layOut(const QRect &area, int keepFree);
    // The bar and two lines of the sentence.
    static int minimumHeight();

Q_SIGNALS:
    // A click on the forecast sentence.
    void forecastPageRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onStatusBarHover(int x);
    void onStatusBarPressed(int x);

    platform::StatusBar *m_statusBar;
    QLabel *m_forecastLabel;
    // The whole sentence; the label shows what fits of it.
    QString m_forecast;
    QString m_linkAddress;
};
