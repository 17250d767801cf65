#include "platform/windowtext/PublisherEndpoint.h"

#include "PublisherAdaptor.h"
#include "core/Limits.h"
#include "platform/windowtext/WindowDirectory.h"

#include <algorithm>

namespace platform {

namespace {

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

} // namespace

PublisherEndpoint::PublisherEndpoint(const WindowDirectory &directory, TextSetter setText)
      : m_directory(directory), m_setText(std::move(setText))
{
    new PublisherAdaptor(this);
}

WindowInfoList PublisherEndpoint::Windows()
{
    return m_directory.windows();
}

ControlInfoList PublisherEndpoint::Children(uint window)
{
    const std::optional<ControlInfoList> controls = m_directory.controls(window);
    if (!controls)
        sendErrorReply(kInvalidArgs, QStringLiteral("No window %1").arg(window));
    return controls.value_or(ControlInfoList());
}

void PublisherEndpoint::SetText(uint window, uint control, const QString &text)
{
    const std::optional<ControlInfoList> controls = m_directory.controls(window);
    if (!controls) {
        sendErrorReply(kInvalidArgs, QStringLiteral("No window %1").arg(window));
        return;
    }
    const bool offered = std::any_of(controls->cbegin(), controls->cend(),
                                     [control](const ControlInfo &info) { return info.id == control; });
    if (!offered) {
        sendErrorReply(kInvalidArgs, QStringLiteral("Window %1 offers no control %2").arg(window).arg(control));
        return;
    }
    // A record is one line; a huge text would only freeze the window.
    if (text.size() > core::limits::kRecordBytes) {
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"),
                       QStringLiteral("The text has %1 characters; at most %2 are taken")
                           .arg(text.size())
                           .arg(core::limits::kRecordBytes));
        return;
    }
    setDelayedReply(true);
    m_setText(connection(), message(), window, control, text);
}

} // namespace platform
