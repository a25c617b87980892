/*
 * Sends one multipart form through libcurl without blocking the caller. The constructor fills in
 * the form and options and queues the transfer, but nothing moves until Poll, which lets curl do
 * what it can at once and returns. The reply gathers in body as it arrives, and the Poll that sees
 * the end settles error and done, after which curl is not driven again. Calls to curl go through a
 * table of function pointers that the first request fills from the shared library.
 */
#include "kits/save/web/web_request.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "kits/save/save_error.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

// libcurl and the thirty-odd libraries beneath it load with the first request instead of at every launch: most
// runs of the game, and every test program, never send one.
// clang-format off
#define CURL_FUNCTIONS(X) \
    X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) \
    X(mime_init) X(mime_free) X(mime_addpart) X(mime_name) X(mime_data) X(mime_filename) \
    X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read) \
    X(multi_strerror)
// clang-format on

struct CurlLibrary {
// The types come from curl's own header, so easy_init is declared with the type of &curl_easy_init
// and calls through the table are still type-checked.
#define CURL_MEMBER(name) decltype(&curl_##name) name;
    CURL_FUNCTIONS(CURL_MEMBER)
#undef CURL_MEMBER
};

CurlLibrary LoadCurl() {
    // RTLD_NOW resolves every symbol here, so an incomplete installation fails at this point with
    // a message rather than in the middle of a transfer.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) throw SaveException(Concat("Cannot start a web request: ", dlerror()));
    CurlLibrary curl{};
#define CURL_FIND(name)                                                                  \
    curl.name = reinterpret_cast<decltype(&curl_##name)>(dlsym(library, "curl_" #name)); \
    if (!curl.name) throw SaveException("Cannot start a web request: libcurl lacks curl_" #name);
    CURL_FUNCTIONS(CURL_FIND)
#undef CURL_FIND
    return curl;
}

/// Loaded once; a failed load is tried again by the next request.
const CurlLibrary& Curl() {
    static const CurlLibrary curl = LoadCurl();
    return curl;
}

}  // namespace

struct WebRequest::Transfer {
    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // form is freed only after the handle that posts it. This also runs when the constructor
    // throws over a null handle.
    ~Transfer() {
        Curl().multi_remove_handle(multi, easy);
        Curl().easy_cleanup(easy);
        Curl().mime_free(form);
        Curl().multi_cleanup(multi);
    }

    // Curl gives a total of -1 while the size is unknown, so the result stays 0 until then; 50 of
    // 200 bytes give 0.25.
    float Fraction(CURLINFO moved, CURLINFO total) const {
        curl_off_t movedBytes = 0;
        curl_off_t totalBytes = 0;
        Curl().easy_getinfo(easy, moved, &movedBytes);
        Curl().easy_getinfo(easy, total, &totalBytes);
        return totalBytes > 0 ? static_cast<float>(movedBytes) / static_cast<float>(totalBytes) : 0;
    }

    // Members are initialised in this order, and the form needs the easy handle.
    CURL* easy = Curl().easy_init();
    CURLM* multi = Curl().multi_init();
    curl_mime* form = Curl().mime_init(easy);
};

WebRequest::WebRequest(const std::string& address, const std::vector<WebFormField>& form)
    : transfer(std::make_unique<Transfer>()) {
    if (!transfer->easy || !transfer->multi || !transfer->form) throw SaveException("Cannot start a web request");
    for (const WebFormField& field : form) {
        curl_mimepart* part = Curl().mime_addpart(transfer->form);
        Curl().mime_name(part, field.name.c_str());
        // The explicit size lets a value contain zero bytes. Curl copies names and values, so the
        // caller's fields need not outlive the constructor.
        Curl().mime_data(part, field.value.data(), field.value.size());
        if (field.isFile) Curl().mime_filename(part, field.name.c_str());
    }
    // Curl may call this many times for one reply, so it appends. The element size that it skips
    // is always 1, and returning any count but the one received would make curl abort the
    // transfer.
    const curl_write_callback receive = [](char* data, size_t, size_t size, void* target) {
        static_cast<std::string*>(target)->append(data, size);
        return size;
    };
    CURL* easy = transfer->easy;
    Curl().easy_setopt(easy, CURLOPT_URL, address.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals, which act on the whole process and not just on this request.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);  // Dropping a request must not wait for its name look-up.
    Curl().easy_setopt(easy, CURLOPT_MIMEPOST, transfer->form);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    // Curl keeps this address, so the request must stay where it was built; the deleted copy
    // constructor rules out moving it too.
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    Curl().multi_add_handle(transfer->multi, easy);
}

// Defined here because unique_ptr needs the complete Transfer to delete it.
WebRequest::~WebRequest() = default;

bool WebRequest::Poll() {
    if (done) return true;
    int count = 0;
    if (const CURLMcode code = Curl().multi_perform(transfer->multi, &count); code != CURLM_OK) {
        error = Curl().multi_strerror(code);
        return done = true;
    }
    // Null means that the transfer is still under way.
    const CURLMsg* outcome = Curl().multi_info_read(transfer->multi, &count);
    if (!outcome) return false;
    long status = 0;
    // The status counts only if the transport succeeded. Integer division keeps the hundreds: 204
    // gives 2 and passes, 302 gives 3 and fails.
    Curl().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    // A redirect is not followed, since the form holds the login and would go wherever it points (input handled
    // unsafely): it counts as a failure.
    if (outcome->data.result != CURLE_OK)
        error = Curl().easy_strerror(outcome->data.result);
    else if (status / 100 != 2)
        error = "HTTP status " + std::to_string(status);
    return done = true;
}

// A finished request reports 1 even if it failed, so this alone does not tell success.
float WebRequest::Progress() const {
    return done ? 1 : transfer->Fraction(CURLINFO_SIZE_DOWNLOAD_T, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
}

float WebRequest::UploadProgress() const {
    return done ? 1 : transfer->Fraction(CURLINFO_SIZE_UPLOAD_T, CURLINFO_CONTENT_LENGTH_UPLOAD_T);
}

}  // namespace cinder
