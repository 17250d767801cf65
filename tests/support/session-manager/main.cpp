// An X11 session manager (XSMP), as desktops run one to end a session: it
// listens for clients, registers them, and on "logout" (a line on standard
// input) asks each to save itself for a shutdown and then to die, the way a
// logout does.
//
// Usage: session-manager
//   prints "address <value for SESSION_MANAGER>" once it listens, then a line
//   for each step: "registered", "saved", "died", "closed".
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QVector>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// One connected client. It is passed as manager_data to the callbacks set in onNewClient, which is
// how onSaveYourselfDone and onCloseConnection find their client again.
struct Client
{
    SmsConn connection = nullptr;
    // Set by logout(). It tells the save of a logout from the first save after registration, which
    // must not be answered with a Die.
    bool loggingOut = false;
};

// Owns its clients: onNewClient adds them, onCloseConnection removes and deletes them. logout()
// walks this list.
QVector<Client *> clients;

// Flushes after the line because stdout is block-buffered when it is a pipe, and a test waiting
// for the step would not see it in time.
void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Tests run without an ICE authority file: every local client is welcome.
Bool acceptHost(char *)
{
    return True;
}

// Gives the client a newly generated id, even when it offers one from an earlier session. Both
// strings are allocated with malloc and belong to this callback, so they are released here;
// previousId may be null, which free accepts. Returning 1 accepts the registration.
Status onRegister(SmsConn connection, SmPointer, char *previousId)
{
    char *id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    std::free(id);
    std::free(previousId);
    // A new client saves its first state at once.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    say("registered");
    return 1;
}

// Grants the wish to talk to the user at once. There is no queue that lets one client at a time
// show its dialogs, so onInteractDone has nothing to pass on.
void onInteractRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void onInteractDone(SmsConn, SmPointer, Bool) {}

void onSaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void onSaveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

// Runs after the first save as well as after a logout's save. The first leaves loggingOut false
// and ends here without output. In a logout each client is told to die on its own answer, without
// waiting for the other clients.
void onSaveYourselfDone(SmsConn connection, SmPointer data, Bool)
{
    auto *client = static_cast<Client *>(data);
    if (!client->loggingOut)
        return;
    say("saved");
    SmsDie(connection);
    say("died");
}

void onCloseConnection(SmsConn connection, SmPointer data, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    // The ICE connection has to be fetched before SmsCleanUp, which frees the session connection
    // it is read from.
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    // Without this, IceCloseConnection would first negotiate the shutdown with the other side
    // instead of closing at once.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    auto *client = static_cast<Client *>(data);
    clients.removeAll(client);
    delete client;
    say("closed");
}

// Properties are thrown away, but the array and its entries are handed over to this callback and
// must be freed here.
void onSetProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void onDeleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// onSetProperties keeps nothing, so the answer is an empty list. It still has to be sent, as the
// client waits for a reply.
void onGetProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

// libSM calls this for a new session connection, before the client registers. The mask names the
// callbacks filled in below, so a new callback needs both its bit and its entry. Returning 1
// accepts the client.
Status onNewClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    auto *client = new Client{connection};
    clients.append(client);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = onRegister;
    callbacks->register_client.manager_data = client;
    callbacks->interact_request.callback = onInteractRequest;
    callbacks->interact_request.manager_data = client;
    callbacks->interact_done.callback = onInteractDone;
    callbacks->interact_done.manager_data = client;
    callbacks->save_yourself_request.callback = onSaveYourselfRequest;
    callbacks->save_yourself_request.manager_data = client;
    callbacks->save_yourself_phase2_request.callback = onSaveYourselfPhase2Request;
    callbacks->save_yourself_phase2_request.manager_data = client;
    callbacks->save_yourself_done.callback = onSaveYourselfDone;
    callbacks->save_yourself_done.manager_data = client;
    callbacks->close_connection.callback = onCloseConnection;
    callbacks->close_connection.manager_data = client;
    callbacks->set_properties.callback = onSetProperties;
    callbacks->set_properties.manager_data = client;
    callbacks->delete_properties.callback = onDeleteProperties;
    callbacks->delete_properties.manager_data = client;
    callbacks->get_properties.callback = onGetProperties;
    callbacks->get_properties.manager_data = client;
    return 1;
}

// Feeds incoming data to libICE from Qt's event loop. A connection just accepted is still being
// set up, and these same calls carry its handshake through before session messages arrive. The
// notifier goes through deleteLater because it is still emitting the signal being handled.
void watchConnection(IceConn ice)
{
    auto *notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [ice, notifier] {
        if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError
            || IceConnectionStatus(ice) == IceConnectRejected)
            notifier->deleteLater();
    });
}

void logout()
{
    for (Client *client : std::as_const(clients)) {
        // Set before the request goes out, so that the answer is already counted as part of the
        // logout. Answers come in later through the event loop, so the list does not change during
        // this walk.
        client->loggingOut = true;
        SmsSaveYourself(client->connection, SmSaveBoth, True, SmInteractStyleAny, False);
    }
}

} // namespace

// A client that goes away without a goodbye is no reason to stop.
void ignoreBrokenConnection(IceConn) {}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // libICE's own handler for I/O errors ends the process.
    IceSetIOErrorHandler(ignoreBrokenConnection);
    char error[256] = {};
    // Registers the session protocol with libICE, so it must come before any connection is
    // accepted.
    if (!SmsInitialize("ovzdusak2-tests", "1.0", onNewClient, nullptr, acceptHost, sizeof error, error)) {
        std::fprintf(stderr, "session-manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "session-manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        IceListenObj listener = listeners[i];
        // ICE checks the connection itself apart from the session protocol on top of it.
        // SmsInitialize got acceptHost for the protocol; this sets it for the connection.
        IceSetHostBasedAuthProc(listener, acceptHost);
        auto *notifier = new QSocketNotifier(IceGetListenConnectionNumber(listener), QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, [listener] {
            IceAcceptStatus status;
            if (IceConn ice = IceAcceptConnection(listener, &status))
                watchConnection(ice);
        });
    }
    // Joins the addresses of the listeners into one string, which the caller has to free.
    char *address = IceComposeNetworkIdList(count, listeners);
    std::printf("address %s\n", address);
    std::fflush(stdout);
    std::free(address);

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&commands] {
        char line[64] = {};
        const ssize_t length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length <= 0) {
            // At end of input the descriptor stays readable, so the notifier would go on firing
            // until the event loop ends.
            commands.setEnabled(false);
            QCoreApplication::quit();
        } else if (QByteArray(line).trimmed() == "logout") {
            logout();
        }
    });
    return QCoreApplication::exec();
}
