#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class HistoryStore;
class QFileDialog;

// The history of readings: every record the window hands it is kept in the
// store; the graph page (a page of the program's own, which the page view
// serves) and the CSV export, both asked for from the menus, show the station
// of the last record.
class History : public QObject
{
    Q_OBJECT
public:
    // The window parents the export dialog and gives the graph its colours.
    explicit History(QWidget *window);
    ~History() override;

    // Keeps the record's reading unless it repeats the station's last kept
    // one within the period between updates (none when they are off).
    void keep(const QString &record, std::optional<qint64> periodSeconds);
    // The address of the graph page, and the page drawn for a page name and
    // the width of the view that shows it.
    static QString graphAddress();
    QByteArray drawPage(const QString &name, int viewWidth);
    void exportCsv();

private:
    QString station();

    QWidget *m_window;
    std::unique_ptr<HistoryStore> m_store;
    QFileDialog *m_exportDialog;
    // The station of the last record of this run.
    std::optional<QString> m_station;
};
