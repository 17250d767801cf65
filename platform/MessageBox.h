#pragma once

#include <QString>
#include <functional>

namespace platform {

enum class MessageIcon { Stop, Information };

struct Message
{
    MessageIcon icon;
    QString title;
    QString text;
};

// Modal message boxes with one OK button. In a graphical session they are real
// dialogs; without one (no QApplication) the text goes to standard error.
class MessageBox
{
public:
    static void show(const Message &message);

    // Lets tests and tools see each box instead of a person; returns the previous presenter.
    using Presenter = std::function<void(const Message &)>;
    static Presenter setPresenter(Presenter presenter);
};

} // namespace platform
