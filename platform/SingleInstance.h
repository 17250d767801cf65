#pragma once

#include <QObject>
#include <QString>

namespace platform {

// One running copy per settings file: the first copy owns a session-bus name
// made from the file's path; a later start of the same installation asks it
// to come forward and ends. Copies with other settings files (other program
// folders) run side by side. Without a session bus every copy runs.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "local.Ovzdusak2.Instance")
public:
    explicit SingleInstance(const QString &settingsFile, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The bus name of the copy that uses this settings file.
    static QString serviceName(const QString &settingsFile);

    bool isFirst() const { return m_first; }
    // The process that holds the name: none when it cannot be told.
    qint64 ownerProcess() const;
    // Whether the name is held by this very program (the same executable, or
    // a copy of it), not by any process that took the name.
    bool isHeldByThisProgram() const;
    // Asks the first copy to bring its window forward; false when it did not answer.
    bool bringFirstForward() const;

public Q_SLOTS:
    // Called over the bus by a later start.
    Q_SCRIPTABLE void BringForward();

Q_SIGNALS:
    void bringForwardRequested();

private:
    QString m_service;
    bool m_first = true;
    bool m_registered = false;
};

} // namespace platform
