// How a game pad's left stick steers in every player: drive window, drive.exe
// and, in a copy its tests hold to this one, the page.
#pragma once

namespace players {

// A stick at rest rarely reads 0: the first quarter of its travel either way
// (of the 32,767 an axis reads) counts as the middle.
inline constexpr int StickDeadZone = 8000;

// -1, 0 or 1: left, the middle, right.
constexpr int StickSteer(int stick_x) { return stick_x > StickDeadZone ? 1 : stick_x < -StickDeadZone ? -1 : 0; }

}  // namespace players
