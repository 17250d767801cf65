#include "DialogAnswerer.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

DialogAnswerer::DialogAnswerer(QDialog *dialog, Answer answer, int deadlineMs)
      : m_dialog(dialog), m_answer(std::move(answer))
{
    // A modal dialog runs its own event loop, which keeps these timers going.
    connect(&m_poll, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_poll.start(20);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_poll.stop();
        if (m_dialog && m_dialog->isVisible()) {
            m_timedOut = true;
            m_dialog->reject();
        }
    });
    m_deadline.start(deadlineMs);
}

DialogAnswerer::DialogAnswerer(const QString &objectName, Answer answer, int deadlineMs)
      : DialogAnswerer(static_cast<QDialog *>(nullptr), std::move(answer), deadlineMs)
{
    m_objectName = objectName;
}

QString DialogAnswerer::failure() const
{
    if (!m_answered)
        return QStringLiteral("the dialog did not come up");
    if (m_timedOut)
        return QStringLiteral("the dialog did not close after its answer; it was rejected at the deadline");
    return {};
}

void DialogAnswerer::poll()
{
    if (!m_dialog && !m_objectName.isEmpty()) {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal && modal->objectName() == m_objectName)
            m_dialog = modal;
    }
    // A person starts once the dialog is up and has the keyboard; typed
    // before, a file dialog takes the keys differently.
    if (!m_dialog || !m_dialog->isVisible() || QApplication::activeModalWidget() != m_dialog
        || QApplication::activeWindow() != m_dialog)
        return;
    if (m_answer(m_dialog)) {
        m_answered = true;
        m_poll.stop();
    }
}

bool typeFileNameAndPressEnter(QFileDialog *dialog, const QString &name)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!field)
        return false;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
}

bool pressEscape(QDialog *dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
    return true;
}
