#pragma once

#include "core/Deadline.h"

#include <functional>
#include <list>
#include <string>
#include <systemd/sd-bus.h>

namespace core {

// An answer to one call: its error name and message when it is an error, else its arguments to read.
class Answer
{
public:
    explicit Answer(sd_bus_message *reply) : m_reply(reply) {}

    bool isError() const;
    std::string errorName() const;
    std::string errorMessage() const;
    sd_bus_message *reply() const { return m_reply; }

private:
    sd_bus_message *m_reply;
};

using AnswerHandler = std::function<void(const Answer &)>;
using ArgumentWriter = std::function<int(sd_bus_message *)>;

// Calls sent together, each with what to do with its answer; waits until all
// have answered, including calls sent from those handlers, or the deadline
// has passed. Calls still open then are dropped with the round.
class CallRound
{
public:
    CallRound(sd_bus *bus, const Deadline &deadline) : m_bus(bus), m_deadline(deadline) {}
    ~CallRound();
    CallRound(const CallRound &) = delete;
    CallRound &operator=(const CallRound &) = delete;

    // Sends a call with the arguments appendArguments adds; false when it could not be sent.
    bool send(const std::string &service, const std::string &path, const std::string &interface,
              const std::string &method, const ArgumentWriter &appendArguments, AnswerHandler onAnswer);
    void wait();

private:
    struct Call
    {
        CallRound *round;
        sd_bus_slot *slot;
        AnswerHandler onAnswer;
    };

    static int answered(sd_bus_message *reply, void *userdata, sd_bus_error *);

    sd_bus *m_bus;
    Deadline m_deadline;
    // Stable addresses: each call's slot points at its entry.
    std::list<Call> m_calls;
    int m_open = 0;
};

} // namespace core
