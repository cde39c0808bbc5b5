#pragma once
// Keys pressed in the program's own windows, as the local key monitor hands them to the tracker.

namespace velmora {

enum class LocalKey { LeftArrow, RightArrow, Escape, Other };

enum class KeyDecision { Pass, Swallow };

}  // namespace velmora
