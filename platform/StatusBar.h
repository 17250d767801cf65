#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace platform {

// A status bar of text panels: every panel but the last has a sunken frame and
// its designed width, or more when its text needs it; the last reaches to the
// right edge without one and elides what does not fit, with the whole text in
// its tooltip. The panels are labels, so that screen readers find their texts.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    StatusBar(QList<int> fixedWidths, QWidget *parent = nullptr);

    int panelCount() const { return int(m_texts.size()); }
    QString panelText(int index) const { return m_texts.value(index); }
    void setPanelText(int index, const QString &text);

    // Where a panel is, within the bar.
    QRect panelRect(int index) const;
    // The left edge of the last panel.
    int lastPanelLeft() const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutPanels();

    QList<int> m_widths;
    QStringList m_texts;
    QList<QLabel *> m_panels;
};

} // namespace platform
