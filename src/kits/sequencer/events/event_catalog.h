#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cinder {

/// How an event is presented to people who write cut-scenes.
struct SequenceEventInfo {
    std::string_view kind;  ///< Its class without "Event".
    std::string_view displayName, menuPath;
    bool marker = true;  ///< Shown as a point in time rather than as a span.
};

std::span<const SequenceEventInfo> EventCatalog();
/// A line for each event.
std::string EventMenu();

}  // namespace cinder
