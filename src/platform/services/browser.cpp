#include "platform/services/browser.h"

#include "platform/engine/error.h"

namespace cinder {

void Browser::OpenUrl(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return Log::Error("not a web address: ", url);
    lastUrl = url;
    if (open) open(url);
}

}  // namespace cinder
