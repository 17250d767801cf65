#pragma once

#include <QDialog>
#include <QList>
#include <QUrl>
#include <utility>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's banner, the author's links and the sources of
// the weather with their licences. Shown modally with exec(); it keeps
// nothing between showings.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // Shown in the middle of the screen, not over the main window.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawPictures();

    QPushButton *m_okButton;
    QFrame *m_linksPanel;
    QLabel *m_programBanner, *m_personalSiteLink, *m_portalLink, *m_portalLogo, *m_mailLink;
    QLabel *m_freewareShadow, *m_freewareTitle, *m_dedicationLink;
    QFrame *m_dataSourcesFrame;
    QLabel *m_dataSourcesLabel, *m_metarSourceLink, *m_forecastSourceLink, *m_nationalServiceSourceLink;
    // Each link opens its address in the desktop's browser or mail program.
    QList<std::pair<QWidget *, QUrl>> m_linkTargets;
};
