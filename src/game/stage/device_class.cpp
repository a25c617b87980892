/*
 * Looks a model number up in four lists that have no number in common, so the order of the tests
 * does not matter, and falls back on the caller's choice for a number in none of them.
 */
#include "game/stage/device_class.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace cinder {

DeviceClass ClassifyDevice(int generation, int unknownDeviceChoice) {
    const auto among = [generation](std::initializer_list<int> models) {
        return std::ranges::find(models, generation) != models.end();
    };
    if (among({1, 2, 3, 4, 5, 6, 8, 9, 11})) return DeviceClass::Phone3x2;
    if (among({13, 14, 17, 18, 21, 22, 25, 26, 29, 31, 32, 33, 37, 38})) return DeviceClass::PhoneWide;
    if (among({39, 10001, 10003})) return DeviceClass::PhoneNotch;
    if (among({7, 10, 12, 15, 16, 19, 20, 23, 24, 27, 28, 30, 34, 35, 36, 10002})) return DeviceClass::Tablet;

    constexpr DeviceClass kChoices[] = {DeviceClass::PhoneWide, DeviceClass::PhoneNotch, DeviceClass::Tablet};
    // Tested before it is used as an index: 2 gives Tablet, while -1 or 3 gives Unknown.
    const bool chosen = unknownDeviceChoice >= 0 && unknownDeviceChoice < std::ssize(kChoices);
    return chosen ? kChoices[unknownDeviceChoice] : DeviceClass::Unknown;
}

}  // namespace cinder
