#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QDialog;
class QFileDialog;

// Answers one modal dialog in place of a person, with a deadline: once the
// dialog is up, modal and has the keyboard focus, the answer acts on it as a user would (types,
// presses keys, clicks), again at every poll until it says it is done. A
// dialog still open at the deadline is rejected, so that the test fails
// instead of hanging. Create it before the dialog is opened.
class DialogAnswerer : public QObject
{
public:
    using Answer = std::function<bool(QDialog *dialog)>;

    DialogAnswerer(QDialog *dialog, Answer answer, int deadlineMs = 15000);
    // For a dialog that the program makes when it opens it: the first modal
    // dialog of that object name.
    DialogAnswerer(const QString &objectName, Answer answer, int deadlineMs = 15000);

    // The dialog came up, was answered and closed before the deadline.
    bool answeredInTime() const { return m_answered && !m_timedOut; }
    // What went wrong, for the test's message.
    QString failure() const;

private:
    void poll();

    QPointer<QDialog> m_dialog;
    QString m_objectName;
    Answer m_answer;
    QTimer m_poll;
    QTimer m_deadline;
    bool m_answered = false;
    bool m_timedOut = false;
};

// A user's answers to a file dialog: the name typed into its name field,
// then Enter; or Escape.
bool typeFileNameAndPressEnter(QFileDialog *dialog, const QString &name);
bool pressEscape(QDialog *dialog);
