#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace cinder {

/// A list whose first few items lie inside its owner, so that a short one costs no trip to a block of its own.
/// A longer one moves to the heap, and comes back once it is short again.
template <class T, std::size_t N>
class ShortList {
public:
    T* begin() { return Items(); }
    T* end() { return Items() + count; }
    const T* begin() const { return const_cast<ShortList*>(this)->Items(); }
    const T* end() const { return begin() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    void push_back(const T& item) {
        if (count == N && longer.empty()) longer.assign(near.begin(), near.end());
        if (longer.empty())
            near[count] = item;
        else
            longer.push_back(item);
        ++count;
    }
    void clear() {
        longer.clear();
        count = 0;
    }
    /// Keeps the order of the rest.
    template <class F>
    void EraseIf(F doomed) {
        count = static_cast<std::size_t>(std::remove_if(begin(), end(), doomed) - begin());
        if (longer.empty()) return;
        longer.resize(count);
        if (count > N) return;
        std::ranges::copy(longer, near.begin());
        longer.clear();
    }
    void Erase(const T& item) {
        EraseIf([&item](const T& each) { return each == item; });
    }

private:
    T* Items() { return longer.empty() ? near.data() : longer.data(); }

    std::size_t count = 0;
    std::array<T, N> near{};
    std::vector<T> longer;  ///< Holds them all while there are more than N.
};

}  // namespace cinder
