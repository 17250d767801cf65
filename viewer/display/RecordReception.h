#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QLineEdit;

// Where records come in: the edit "Pocasi" above the client area, never seen,
// that other programs find by its text and deliver a record into (see
// platform/windowtext). Every new text is a record, which the window takes
// and hands to the parts it changes (MainWindow::onRecordReceived); then the
// edit is made ready for the next one.
class RecordReception : public QObject
{
    Q_OBJECT
public:
    explicit RecordReception(QWidget *client);

    // The one control other programs may set.
    QLineEdit *edit() const { return m_edit; }
    // The record now in the edit, without its line end; none while it is ready.
    std::optional<QString> record() const;
    void makeReady();

Q_SIGNALS:
    // The edit's text changed: a record, or the edit made ready.
    void changed();

private:
    QLineEdit *m_edit;
};
