#pragma once

// Colours of form texts: named colours (clXxx), the system colours they and
// integer values may refer to, and integers in the format's 0x00BBGGRR order.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

// A colour as a form text stores it: 0x00BBGGRR, or a system colour
// (0xFF0000nn or 0x800000nn, nn its index), or clNone / clDefault.
using TColor = int32_t;

inline constexpr TColor kClNone = 0x1FFFFFFF;
inline constexpr TColor kClDefault = 0x20000000;
inline constexpr TColor kClBlack = 0x000000;
inline constexpr TColor kClWhite = 0xFFFFFF;
inline constexpr TColor kClWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor kClWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor kClHighlight = static_cast<TColor>(0xFF00000Du);
inline constexpr TColor kClHighlightText = static_cast<TColor>(0xFF00000Eu);
inline constexpr TColor kClBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor kClBtnShadow = static_cast<TColor>(0xFF000010u);
inline constexpr TColor kClBtnText = static_cast<TColor>(0xFF000012u);
inline constexpr TColor kClBtnHighlight = static_cast<TColor>(0xFF000014u);
inline constexpr TColor kCl3DDkShadow = static_cast<TColor>(0xFF000015u);
inline constexpr TColor kCl3DLight = static_cast<TColor>(0xFF000016u);

// The TColor of a colour identifier (clRed, clBtnFace ...), without regard
// to case; no value for an unknown name.
std::optional<TColor> ColorFromIdentifier(std::string_view name);

// The colour as 0xFFRRGGBB, system colours resolved through the one system
// colour table; clNone and clDefault resolve to the window colour.
uint32_t ColorToRgb(TColor color);

}  // namespace kv
