#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's banner, the author's links and the
// forecast's source. Shown modally with exec(); it keeps nothing between showings.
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
    // Each link opens its address in the desktop's browser or mail program.
    void openProgramPage();
    void openPersonalSite();
    void openPortal();
    void writeToAuthor();
    void openForecastProvider();
    void openDedicationSite();
    void drawPictures();

    QPushButton *m_okButton;
    QFrame *m_linksPanel;
    QLabel *m_programBanner, *m_personalSiteLink, *m_portalLink, *m_portalLogo, *m_mailLink;
    QLabel *m_freewareShadow, *m_freewareTitle;
    QFrame *m_forecastSourceFrame;
    QLabel *m_forecastSourceLabel, *m_forecastProviderLink, *m_dedicationLink;
};
