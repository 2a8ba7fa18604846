// The editor's name and version texts. They name the platform the program was
// built for, so that mail written on Linux does not claim to come from a
// Win32 program.
#pragma once

namespace vt {

#if defined(_WIN32)
#define VT_PLATFORM_NAME "Win32"
#define VT_PID_PLATFORM "W32"
#else
#define VT_PLATFORM_NAME "Linux"
#define VT_PID_PLATFORM "LNX"
#endif

inline constexpr const char* kPlatformName = VT_PLATFORM_NAME;
inline constexpr const char* kProgramTitle = "Veltrim/" VT_PLATFORM_NAME " 1.51.1";
// Tear lines carry this version string; PID kludges the PID string.
inline constexpr const char* kVersionString = "Veltrim/" VT_PLATFORM_NAME " 1.51.1+";
inline constexpr const char* kPidString = "VTR" VT_PID_PLATFORM " 1.51";
// The version alone, as templates and tear lines insert it.
inline constexpr const char* kVersionNumber = "1.51.1";
inline constexpr const char* kMakerNotice = "Copyright (c) 2026 The Veltrim developers";
inline constexpr const char* kCreditsTitle = "Veltrim Msg Editor";

#undef VT_PLATFORM_NAME
#undef VT_PID_PLATFORM

}  // namespace vt
