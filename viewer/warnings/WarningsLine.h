#pragma once

#include "viewer/warnings/WarningsSummary.h"

#include <QWidget>
#include <optional>

// The window's one line of warnings, between the readings and the page: the
// most severe warning in its level's colour, or that the warnings cannot be
// verified. Hidden while there is nothing to say. A text longer than the
// line is cut short with "…", whole in its tooltip; a click asks for the
// page with every warning.
class WarningsLine : public QWidget
{
    Q_OBJECT
public:
    explicit WarningsLine(QWidget *parent);

    void showContent(const std::optional<WarningsLineContent> &content);
    bool hasContent() const { return m_content.has_value(); }
    QString text() const { return m_content ? m_content->text : QString(); }
    // Its colours: the level's, or the scheme's without a warning.
    QColor background() const;
    QColor foreground() const;

    // One line of its font.
    int lineHeight() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<WarningsLineContent> m_content;
};
