#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers real modal message boxes in place of a person: while it lives, every
// QMessageBox that comes up is read and closed with its default button.
class ModalAnswerer : public QObject
{
public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    explicit ModalAnswerer(QObject *parent = nullptr);

    const QList<Box> &boxes() const { return m_boxes; }

private:
    void answerOpenBox();

    QTimer m_poll;
    QList<Box> m_boxes;
};
