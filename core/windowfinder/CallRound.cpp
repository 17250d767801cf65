#include "core/windowfinder/CallRound.h"

#include <systemd/sd-bus.h>

namespace core {

namespace {

// The bus's own time-out of a call lies beyond the deadline, so that the
// deadline alone decides and an error reply before it always comes from the other side.
uint64_t replyTimeoutUs(const Deadline &deadline)
{
    return uint64_t(deadline.remainingMs() + 1000) * 1000;
}

} // namespace

bool Answer::isError() const
{
    return sd_bus_message_is_method_error(m_reply, nullptr) > 0;
}

std::string Answer::errorName() const
{
    return sd_bus_message_get_error(m_reply)->name;
}

std::string Answer::errorMessage() const
{
    const char *message = sd_bus_message_get_error(m_reply)->message;
    return message ? message : "";
}

CallRound::~CallRound()
{
    for (Call &call : m_calls)
        sd_bus_slot_unref(call.slot);
}

bool CallRound::send(const std::string &service, const std::string &path, const std::string &interface,
                     const std::string &method, const ArgumentWriter &appendArguments, AnswerHandler onAnswer)
{
    sd_bus_message *message = nullptr;
    int error = sd_bus_message_new_method_call(m_bus, &message, service.c_str(), path.c_str(), interface.c_str(),
                                               method.c_str());
    if (error >= 0 && appendArguments)
        error = appendArguments(message);
    Call &call = m_calls.emplace_back(Call{this, nullptr, std::move(onAnswer)});
    if (error >= 0)
        error = sd_bus_call_async(m_bus, &call.slot, message, &CallRound::answered, &call, replyTimeoutUs(m_deadline));
    sd_bus_message_unref(message);
    if (error < 0) {
        m_calls.pop_back();
        return false;
    }
    ++m_open;
    return true;
}

void CallRound::wait()
{
    while (m_open > 0 && !m_deadline.hasExpired()) {
        const int processed = sd_bus_process(m_bus, nullptr);
        if (processed < 0)
            return;
        if (processed > 0)
            continue;
        if (sd_bus_wait(m_bus, uint64_t(m_deadline.remainingMs()) * 1000) < 0)
            return;
    }
}

int CallRound::answered(sd_bus_message *reply, void *userdata, sd_bus_error *)
{
    auto *call = static_cast<Call *>(userdata);
    --call->round->m_open;
    call->onAnswer(Answer(reply));
    return 0;
}

} // namespace core
