#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's banner, the author's links and the
// forecast's source. Shown modally with exec(); it keeps nothing between showings.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Handlers; each opens its address in the desktop's browser or mail program.
    void ProgramIconClick();
    void Label5Click();
    void Label3Click();
    void Image1Click();
    void Label4Click();
    void Label10Click();
    void Panel2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    QPushButton *OKButton;
    QFrame *Panel1;
    QLabel *ProgramIcon, *Label5, *Label3, *Image1, *Label4, *Label6, *Label2;
    QFrame *Bevel1;
    QLabel *Label9, *Label10, *Panel2;

private:
    void drawPictures();
};
