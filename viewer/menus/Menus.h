#pragma once

#include <QObject>
#include <QString>
#include <functional>

class AboutDialog;
class QAction;
class QMainWindow;
class QUrl;

namespace platform {
class ImageList;
}

// The main menu, "Program" and "Nápověda", and the commands that need no
// other part: help files and web sites opened by the desktop, and the About
// box. The other items are passed on to the window, which gives them to the
// parts that do them (the update cycle, the page view, the history, the
// settings panel); pages for the page view come with their address.
class Menus : public QObject
{
    Q_OBJECT
public:
    // Compact mode brings its own item, which goes where the menu has it.
    Menus(QMainWindow *window, QAction *compactModeSwitch);

Q_SIGNALS:
    void updateRequested();
    void pageRequested(const QString &address);
    void graphRequested();
    void exportRequested();
    void settingsRequested();
    void quitRequested();

private:
    void createProgramMenu(QMainWindow *window, QAction *compactModeSwitch, const platform::ImageList &pictures);
    void createHelpMenu(QMainWindow *window, const platform::ImageList &pictures);
    // Items that open a page: in the page view, or with the desktop's own program.
    void openInPageView(QAction *item, const char *path);
    void openWithDesktop(QAction *item, std::function<QUrl()> target);

    AboutDialog *m_aboutDialog;
};
