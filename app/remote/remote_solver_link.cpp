/*
 * Connects to the remote solver server, reads its stream through RemoteReceiver, and carries out
 * the resulting actions: it writes a ReceivedFile, opens it as the remote document and passes
 * result lines to that document. connection_ is increased on every connect and Close. A handler
 * saves it first and stops once it changes, because a prompt or a document opening can close the
 * link partway through. Sockets closed while a handler runs are kept in retired_ until the
 * outermost handler returns.
 */
#include "remote_solver_link.h"

#include <array>
#include <optional>
#include <utility>

#include <QTcpSocket>

#include "network_dialogs.h"
#include "profile.h"
#include "prompt_service.h"
#include "tavrin_app.h"
#include "tavrin_doc.h"
#include "wait_cursor.h"
#include "windows_1250.h"

class RemoteSolverLink::HandlerScope {
public:
    // Counts the socket handlers that are running, nested ones included.
    explicit HandlerScope(RemoteSolverLink& link) : link_(link) { ++link_.runningHandlers_; }
    ~HandlerScope() {
        if (--link_.runningHandlers_ > 0) return;
        // The list is emptied before the deletions are queued, and this happens only when the last
        // handler leaves.
        for (QTcpSocket* socket : std::exchange(link_.retired_, {})) socket->deleteLater();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    RemoteSolverLink& link_;
};

RemoteSolverLink::RemoteSolverLink(CTavrinApp& application) : application_(application) {}

RemoteSolverLink::~RemoteSolverLink() { Close(); }

void RemoteSolverLink::Connect() {
    // An open connection ends only if the user answers Yes; otherwise the call leaves everything
    // as it was.
    if (IsOpen() && application_.Prompts().Ask(kEndOpenConnection, {}, PromptIcon::Warning,
                                                PromptButtons::YesNo) != PromptAnswer::Yes) {
        return;
    }
    Close();
    Profile& profile = application_.GetProfile();
    const RemoteHost stored{ToWindows1250(profile.GetProfileString(kHostSection, "Name")),
                            profile.GetProfileInt(kHostSection, "Port", RemoteHost{}.port)};
    const std::optional<RemoteHost> chosen = application_.NetworkDialogs().EditHostSettings(stored);
    if (!chosen) return;
    const QString host = FromWindows1250(chosen->name);
    // The chosen values are saved before the attempt, so a failed connection still keeps what was
    // typed.
    profile.WriteProfileString(kHostSection, "Name", host);
    profile.WriteProfileInt(kHostSection, "Port", chosen->port);
    ConnectTo(host, chosen->port);
}

bool RemoteSolverLink::ConnectTo(const QString& host, int port) {
    Close();
    // Names of two characters or fewer are refused without any lookup.
    if (host.size() <= 2) {
        Tell(kWrongHostName);
        return false;
    }
    auto* socket = new QTcpSocket(this);
    bool connected = false;
    std::optional<QHostAddress> address;
    {
        // The lookup and the connect both block the GUI thread, the connect for up to
        // kConnectTimeout, under a wait cursor.
        WaitCursor wait;
        address = resolver_->Resolve(host);
        if (address) {
            socket->connectToHost(*address, static_cast<quint16>(port));
            connected = socket->waitForConnected(kConnectTimeout);
        }
    }
    if (!connected) {
        delete socket;
        // When the host resolved but did not connect the message is kCannotConnect; when it did
        // not resolve, kHostNotFound.
        Tell(address ? kCannotConnect : kHostNotFound);
        return false;
    }
    socket_ = socket;
    // A new connection number makes any handler still busy with an older connection stop.
    ++connection_;
    serverClosed_ = false;
    connect(socket, &QTcpSocket::readyRead, this, &RemoteSolverLink::OnReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &RemoteSolverLink::OnDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &RemoteSolverLink::OnError);
    return true;
}

bool RemoteSolverLink::Send(const CTavrinDoc& document, std::string_view bytes) {
    // Only the document opened from this connection may send to it.
    if (socket_ == nullptr || &document != remoteDocument_) {
        Tell(kConnectionEnded);
        return false;
    }
    // Succeeds only when the socket accepts every byte into its write buffer.
    return socket_->write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

void RemoteSolverLink::Close() {
    // The number is raised even when no socket is open, so running handlers stop.
    ++connection_;
    remoteDocument_ = nullptr;
    receiver_.Reset();
    file_.Discard();
    if (socket_ == nullptr) return;
    QTcpSocket* socket = std::exchange(socket_, nullptr);
    // Signals to this object are cut first, so the abort cannot call back into the handlers.
    socket->disconnect(this);
    // Aborting a socket that is already down, inside its own disconnected
    // signal, would run its tear-down a second time.
    if (socket->state() != QAbstractSocket::UnconnectedState) socket->abort();
    // A socket whose handler is still on the stack is deleted only when the outermost handler
    // returns.
    if (runningHandlers_ > 0) {
        retired_.push_back(socket);
    } else {
        socket->deleteLater();
    }
}

void RemoteSolverLink::DocumentGoing(const CTavrinDoc& document) {
    if (&document == remoteDocument_) Close();
}

void RemoteSolverLink::OnReadyRead() {
    HandlerScope scope(*this);
    Drain();
}

void RemoteSolverLink::OnDisconnected() {
    HandlerScope scope(*this);
    serverClosed_ = true;
    Drain();
}

void RemoteSolverLink::OnError(QAbstractSocket::SocketError error) {
    HandlerScope scope(*this);
    // The server closing is the disconnected signal's.
    if (error != QAbstractSocket::RemoteHostClosedError) Tell(kSocketProblem);
}

void RemoteSolverLink::Drain() {
    if (draining_) return;  // the outer call reads on when the message it shows is closed
    draining_ = true;
    const unsigned connection = connection_;
    std::array<char, kBlockSize> block;
    // Reading stops once the connection changes during Carry, for example when a prompt led to
    // Close.
    while (connection_ == connection && socket_ != nullptr) {
        const qint64 read = socket_->read(block.data(), kBlockSize);
        if (read > 0) {
            Carry(receiver_.Feed({block.data(), static_cast<std::size_t>(read)}));
            continue;
        }
        // A read error is taken as the server closing.
        if (read < 0 || serverClosed_) Carry(receiver_.ServerClosed());
        break;
    }
    draining_ = false;
}

void RemoteSolverLink::Carry(std::vector<RemoteAction> actions) {
    const unsigned connection = connection_;
    for (RemoteAction& action : actions) {
        Carry(action);
        // Actions after one that closed or replaced the connection belonged to the old stream and
        // are dropped.
        if (connection_ != connection) return;
    }
    EndResultBlock();
}

// The result lines read since the last block's end are told about
// together: at the end of each block, and before a message or the end of
// the connection, so that they come first.
void RemoteSolverLink::EndResultBlock() {
    if (remoteDocument_ != nullptr) remoteDocument_->EndResultBlock();
}

void RemoteSolverLink::Carry(RemoteAction& action) {
    switch (action.kind) {
        case RemoteAction::Kind::CreateFile:
            // A file that cannot be made or written ends the connection after the message.
            if (file_.Create()) return;
            Tell(kCannotCreateFile);
            return Close();
        case RemoteAction::Kind::WriteFile:
            if (file_.Write(action.bytes)) return;
            Tell(kCannotWriteFile);
            return Close();
        case RemoteAction::Kind::OpenDocument: return OpenRemoteDocument();
        case RemoteAction::Kind::ResultLine:
            if (remoteDocument_ != nullptr) remoteDocument_->ReadResultLine(action.bytes);
            return;
        case RemoteAction::Kind::Message:
            EndResultBlock();
            // The receiver's messages are read as Latin-1 text.
            return Tell(QString::fromLatin1(action.bytes));
        case RemoteAction::Kind::Close:
            EndResultBlock();
            return Close();
    }
}

void RemoteSolverLink::OpenRemoteDocument() {
    // A network the disk did not take whole is not opened.
    if (!file_.Finish()) {
        Tell(kCannotWriteFile);
        return Close();
    }
    const unsigned connection = connection_;
    // A document that cannot be read has told the user why; without it
    // there is nothing to apply the results to.
    auto* document = dynamic_cast<CTavrinDoc*>(application_.OpenDocumentFile(file_.Path(), false));
    // If the connection changed while the document was opening, the document is not adopted.
    if (connection_ != connection) return;
    if (document == nullptr) return Close();
    remoteDocument_ = document;
    document->SetRemote(true);
    // The file goes with the connection: the document is kept in memory.
    document->ForgetPathName();
}

void RemoteSolverLink::Tell(const QString& text) {
    // Every message uses the same warning prompt with only an OK button.
    application_.Prompts().Ask(text, {}, PromptIcon::Warning, PromptButtons::Ok);
}
