#include "kits/save/web/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "kits/save/save_error.h"

namespace cinder {

struct WebRequest::Transfer {
    ~Transfer() {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_mime_free(form);
        curl_multi_cleanup(multi);
    }

    float Fraction(CURLINFO moved, CURLINFO total) const {
        curl_off_t movedBytes = 0;
        curl_off_t totalBytes = 0;
        curl_easy_getinfo(easy, moved, &movedBytes);
        curl_easy_getinfo(easy, total, &totalBytes);
        return totalBytes > 0 ? static_cast<float>(movedBytes) / static_cast<float>(totalBytes) : 0;
    }

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_mime* form = curl_mime_init(easy);
};

WebRequest::WebRequest(const std::string& address, const std::vector<WebFormField>& form, float timeoutSeconds)
    : transfer(std::make_unique<Transfer>()) {
    if (!transfer->easy || !transfer->multi || !transfer->form) throw SaveException("Cannot start a web request");
    for (const WebFormField& field : form) {
        curl_mimepart* part = curl_mime_addpart(transfer->form);
        curl_mime_name(part, field.name.c_str());
        curl_mime_data(part, field.value.data(), field.value.size());
        if (field.isFile) curl_mime_filename(part, field.name.c_str());
    }
    const curl_write_callback receive = [](char* data, size_t, size_t size, void* target) {
        static_cast<std::string*>(target)->append(data, size);
        return size;
    };
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const long timeout = std::max(1L, std::lround(timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);  // Dropping a request must not wait for its name look-up.
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->form);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_multi_add_handle(transfer->multi, easy);
}

WebRequest::~WebRequest() = default;

bool WebRequest::Poll() {
    if (done) return true;
    int count = 0;
    if (const CURLMcode code = curl_multi_perform(transfer->multi, &count); code != CURLM_OK) {
        error = curl_multi_strerror(code);
        return done = true;
    }
    const CURLMsg* outcome = curl_multi_info_read(transfer->multi, &count);
    if (!outcome) return false;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    // A redirect is not followed, since the form holds the login: it counts as a failure.
    if (outcome->data.result != CURLE_OK)
        error = curl_easy_strerror(outcome->data.result);
    else if (status / 100 != 2)
        error = "HTTP status " + std::to_string(status);
    return done = true;
}

float WebRequest::Progress() const {
    return done ? 1 : transfer->Fraction(CURLINFO_SIZE_DOWNLOAD_T, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
}

float WebRequest::UploadProgress() const {
    return done ? 1 : transfer->Fraction(CURLINFO_SIZE_UPLOAD_T, CURLINFO_CONTENT_LENGTH_UPLOAD_T);
}

}  // namespace cinder
