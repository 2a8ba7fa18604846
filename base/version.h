// The editor's name and version texts.
#pragma once

namespace vt {

inline constexpr const char* kProgramTitle = "Veltrim/Win32 1.51.1";
// Tear lines carry this version string; PID kludges the PID string.
inline constexpr const char* kVersionString = "Veltrim/Win32 1.51.1+";
inline constexpr const char* kPidString = "VTRW32 1.51";
// The version alone, as templates and tear lines insert it.
inline constexpr const char* kVersionNumber = "1.51.1";
inline constexpr const char* kMakerNotice = "Copyright (c) 2026 The Veltrim developers";
inline constexpr const char* kCreditsTitle = "Veltrim Msg Editor";

}  // namespace vt
