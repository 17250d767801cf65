#pragma once

#include <QString>

namespace platform {

// How the web view draws. A forecast page and a webcam picture need no GPU;
// where the only OpenGL is a software one (no GPU render node, as in virtual
// machines and on Xvfb), drawing without OpenGL costs far less memory and
// processor time than emulating a GPU. The user's own choice in the
// environment (QT_XCB_GL_INTEGRATION, QT_QUICK_BACKEND) always wins.
//
// The program chooses; the page view follows the choice wherever it runs (the
// helper is told with --software, the in-process module when it is made).
class WebRendering
{
public:
    // Before the application object exists. GPUs are looked for as render
    // nodes in the given folder.
    static void choose(const QString &renderNodes = QStringLiteral("/dev/dri"));
    // Once it exists: programs started from here, the page helper among them,
    // inherit the user's environment, not this choice.
    static void forgetInEnvironment();

    static bool isSoftware();
};

} // namespace platform
