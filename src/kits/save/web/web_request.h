#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cinder {

struct WebFormField {
    std::string name;
    std::string value;
    bool isFile = false;
};

/// One multipart POST over HTTP or HTTPS. It advances only in Poll, which never waits, and has no time limit of its
/// own.
class WebRequest {
public:
    WebRequest(const std::string& address, const std::vector<WebFormField>& form);
    WebRequest(const WebRequest&) = delete;
    ~WebRequest();

    /// Returns IsDone.
    bool Poll();
    bool IsDone() const { return done; }
    /// Empty unless the transport failed or the status was not a success.
    const std::string& Error() const { return error; }
    /// Empty until the request is done.
    std::string_view Bytes() const { return done ? std::string_view(body) : std::string_view(); }
    float Progress() const;
    float UploadProgress() const;

private:
    struct Transfer;

    std::unique_ptr<Transfer> transfer;
    std::string body;
    std::string error;
    bool done = false;
};

}  // namespace cinder
