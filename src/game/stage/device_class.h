#pragma once

namespace cinder {

/// The screen family, by which layouts and arena limits are chosen. `Unknown` keeps what the scene has.
enum class DeviceClass { Phone3x2, PhoneWide, PhoneNotch, Tablet, Unknown };
constexpr const char* EnumNames(DeviceClass) {
    return "DeviceClassPhone3x2 DeviceClassPhoneWide DeviceClassPhoneNotch DeviceClassTablet Unknown";
}

/// The class of a handheld's model number. For one that is not listed, `unknownDeviceChoice` decides:
/// 0 is a wide phone, 1 a notched phone and 2 a tablet.
DeviceClass ClassifyDevice(int generation, int unknownDeviceChoice);

/// A table with one row per device class.
template <class T>
struct PerDevice {
    T phone3x2, phoneWide, phoneNotch, tablet;

    /// Null for an unknown class.
    constexpr const T* Find(DeviceClass device) const {
        const T* rows[] = {&phone3x2, &phoneWide, &phoneNotch, &tablet, nullptr};
        return rows[static_cast<int>(device)];
    }
};

}  // namespace cinder
