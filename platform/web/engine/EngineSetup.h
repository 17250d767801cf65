#pragma once

namespace platform {

// What the web engine needs before it starts in a process: the program's page
// scheme, and how it draws (softwareDrawing: without OpenGL, see WebRendering).
// In the helper this runs before the application object exists; the module
// runs it when it is loaded, before its first view.
void prepareWebEngine(bool softwareDrawing);

} // namespace platform
