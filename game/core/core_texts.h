// Texts the game core shows in more than one place.
#pragma once

namespace game::texts {

inline constexpr const char* PauseCaption = "~Pause";
inline constexpr const char* PauseWord = "Pause";
inline constexpr const char* ContinueCaption = "Continue";
inline constexpr const char* YesCaption = "~Yes";
inline constexpr const char* NoCaption = "~No";
inline constexpr const char* Toasted = "YOU'RE TOASTED!!!";

}  // namespace game::texts
