#pragma once

#include <QStringList>
#include <QWidget>

namespace platform {

// A status bar of text panels: every panel but the last has a fixed width and
// a sunken frame; the last reaches to the right edge without one.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    StatusBar(QList<int> fixedWidths, QWidget *parent = nullptr);

    int panelCount() const { return int(m_texts.size()); }
    QString panelText(int index) const { return m_texts.value(index); }
    void setPanelText(int index, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_widths;
    QStringList m_texts;
};

} // namespace platform
