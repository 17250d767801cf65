#pragma once

#include <QObject>
#include <QString>
#include <functional>

class AboutDialog;
class QAction;
class QMainWindow;

namespace platform {
class ImageList;
}

// The main menu, "Program" and "Nápověda", and the About box. The items are
// passed on to the window, which gives them to the parts that do them (the
// update cycle, the page view, the history, the settings panel); pages for
// the page view (the forecast page, the help) come with their address.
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
    void openInPageView(QAction *item, std::function<QString()> address);

    AboutDialog *m_aboutDialog;
};
