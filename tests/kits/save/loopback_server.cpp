/*
 * Answers HTTP form posts on a loopback port over real sockets and keeps what was asked. One
 * thread accepts connections and gives each a worker, which reads a whole request, parses its
 * multipart form, records it and then sends what the answer function returns. The recorded
 * requests are shared between threads and guarded by the mutex.
 */
#include "loopback_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace cinder {
namespace {

using std::string;

/// The text from the end of `open` up to `close`, searching from `at`, which moves to `close`.
string Between(const string& text, const string& open, const string& close, size_t& at) {
    const size_t start = text.find(open, at) + open.size();
    at = text.find(close, start);
    return text.substr(start, at - start);
}

string Between(const string& text, const string& open, const string& close) {
    size_t at = 0;
    return Between(text, open, close, at);
}

bool IsComplete(const string& received) {
    // The body starts 4 bytes after headEnd, past the blank line: a head of 100 bytes and a length
    // of 20 need 124 bytes.
    const size_t headEnd = received.find("\r\n\r\n");
    return headEnd != string::npos &&
           received.size() >= headEnd + 4 + std::stoul(Between(received, "Content-Length: ", "\r\n"));
}

LoopbackServer::Request Parse(const string& received) {
    LoopbackServer::Request request{Between(received, "POST ", " HTTP/")};
    // The line break before a boundary belongs to the boundary, so it must not end up in the
    // value.
    const string boundary = "\r\n--" + Between(received, "boundary=", "\r\n");
    for (size_t at = 0; received.find("; name=\"", at) != string::npos;) {
        const string name = Between(received, "; name=\"", "\"", at);
        request.form.emplace_back(name, Between(received, "\r\n\r\n", boundary, at));
    }
    return request;
}

}  // namespace

LoopbackServer::LoopbackServer(std::function<Reply(const Request&)> answer) : answer(std::move(answer)) {
    setenv("no_proxy", "127.0.0.1", 1);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    listener = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free one; getsockname writes the choice back into `address`.
    if (bind(listener, generic, size) != 0 || listen(listener, 8) != 0 || getsockname(listener, generic, &size) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port = ntohs(address.sin_port);
    acceptor = std::thread([this] {
        // Leaving the thread destroys this vector, which joins each worker, so joining the
        // acceptor waits for them too.
        std::vector<std::jthread> workers;
        for (int connection; (connection = accept(listener, nullptr, nullptr)) >= 0;)
            workers.emplace_back(&LoopbackServer::Serve, this, connection);
    });
}

LoopbackServer::~LoopbackServer() {
    // Wakes the blocked accept with an error; the descriptor is closed only once the acceptor has
    // ended.
    shutdown(listener, SHUT_RDWR);
    acceptor.join();
    close(listener);
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() {
    const std::lock_guard lock(mutex);
    return requests;
}

void LoopbackServer::Serve(int connection) {
    string received;
    char chunk[4096];
    for (ssize_t size; !IsComplete(received) && (size = read(connection, chunk, sizeof chunk)) > 0;)
        received.append(chunk, size);
    if (IsComplete(received)) {
        const Request request = Parse(received);
        {
            // Released before `answer` runs, which may block or call Requests itself.
            const std::lock_guard lock(mutex);
            requests.push_back(request);
        }
        const Reply reply = answer(request);
        const string response =
            "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nConnection: close\r\n\r\n" + reply.body;
        send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    }
    close(connection);
}

}  // namespace cinder
