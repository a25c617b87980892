/*
 * Checks the form of an address, remembers an accepted one in `lastUrl` and passes it to the
 * host's `open`.
 */
#include "platform/services/browser.h"

#include "platform/engine/error.h"

namespace cinder {

void Browser::OpenUrl(const std::string& url) {
    const bool page = url.starts_with("file:///") && url.ends_with(".html");
    if (!url.starts_with("https://") && !url.starts_with("http://") && !page)
        return Log::Error("not a web address: ", url);
    lastUrl = url;
    if (open) open(url);
}

}  // namespace cinder
