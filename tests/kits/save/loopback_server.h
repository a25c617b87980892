#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cinder {

/// A real HTTP server on a free loopback port, which answers form posts.
class LoopbackServer {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;
    struct Request {
        std::string target;
        Form form;
    };
    struct Reply {
        std::string body;
        int status = 200;
    };

    /// `answer` runs on a thread of its own for each request, and may block.
    explicit LoopbackServer(std::function<Reply(const Request&)> answer);
    ~LoopbackServer();

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port) + "/saves"; }
    std::vector<Request> Requests();

private:
    void Serve(int connection);

    std::function<Reply(const Request&)> answer;
    int listener = -1;
    int port = 0;
    std::mutex mutex;
    std::vector<Request> requests;
    std::thread acceptor;
};

}  // namespace cinder
