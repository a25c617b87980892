/*
 * Checks and converts what a `Value` holds. Bools, ints and floats convert into one another; other
 * kinds must match or throw, except that a script also leads to its object and the scripts there.
 */
#include "platform/engine/value.h"

#include "platform/engine/script.h"

namespace cinder {
namespace {

const char* KindName(Value::Kind kind) {
    constexpr const char* kNames[] = {"nothing",    "a bool",   "an int",      "a float", "a 2D vector", "a vector",
                                      "a rotation", "a colour", "a rectangle", "a text",  "an object"};
    return kNames[static_cast<int>(kind)];
}

}  // namespace

void Value::Expect(Kind wanted) const {
    if (kind != wanted) throw Error(Concat("expected ", KindName(wanted), " but got ", KindName(kind)));
}

// Floats truncate toward zero: 2.9 gives 2, -2.9 gives -2. NaN gives 0, and the clamp to the
// largest float below 2^31 keeps the cast defined, so 1e10 gives 2147483520.
int Value::AsInt() const {
    constexpr float kLargest = 2147483520.f;
    if (kind == Kind::Float)
        return floats[0] == floats[0] ? static_cast<int>(Clamp(floats[0], -kLargest, kLargest)) : 0;
    if (kind != Kind::Bool) Expect(Kind::Int);
    return integer;
}

float Value::AsFloat() const {
    if (kind == Kind::Int || kind == Kind::Bool) return static_cast<float>(integer);
    Expect(Kind::Float);
    return floats[0];
}

Ref<GameObject> Value::AsObject() const {
    Expect(Kind::Object);
    if (const Ref<Script> script = object.As<Script>()) return script->Object();
    return object.As<GameObject>();
}

// Index 0 is the value itself, so index 1 is `Scripts()[0]`; one past the last script gives the
// null that ends the loop in `AsScript`.
Tracked* Value::Candidate(int index) const {
    const Ref<GameObject> owner = AsObject();
    if (index == 0 || !owner) return object.Pointer();
    return index <= std::ssize(owner->Scripts()) ? owner->Scripts()[index - 1] : nullptr;
}

int Value::ChannelCount() const {
    constexpr int kCounts[] = {0, 1, 1, 1, 2, 3, 4, 4, 4, 0, 0};
    return kCounts[static_cast<int>(kind)];
}

// Bools switch at 0.5 and ints truncate, so 0.7 makes a bool true but an int 0.
void Value::SetChannel(int index, float value) {
    if (index >= ChannelCount()) throw Error(Concat(KindName(kind), " has no channel ", index));
    if (kind == Kind::Bool)
        integer = value >= 0.5f;
    else if (kind == Kind::Int)
        integer = Value(value).AsInt();
    else
        floats[index] = value;
}

}  // namespace cinder
