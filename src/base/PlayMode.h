#pragma once

// The player's play modes, in the order the mode bar shows them and as the settings file and
// the media controls number them.
namespace PlayMode
{
enum Mode : int {
    Manual = 0,     // plays no next song
    Sequential = 1, // the next entry, wrapping to the first
    Loop = 2,       // the same song again
    Random = 3,     // any entry, never running out
};

constexpr int kFirst = Manual;
constexpr int kLast = Random;

constexpr bool IsValid(int mode)
{
    return mode >= kFirst && mode <= kLast;
}
} // namespace PlayMode
