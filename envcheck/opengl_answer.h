#pragma once
// What the OpenGL probe's process tells the launcher that started it, and how the launcher finds the
// probe: its switch and the answer's form, which the launcher checks before it believes a word of it.
#include "base/cstring.h"

#include <cstddef>
#include <optional>
#include <string>

// The first argument that makes the program the OpenGL probe; the second is the answer pipe's handle.
inline constexpr char kOpenGLProbeSwitch[] = "/opengl-probe";

// The driver's texts of a context that could be made current.
struct OpenGLInfo {
    CString vendor;
    CString renderer;
    CString version;
};

// A driver's texts are far shorter; a longer one is cut to this many bytes.
inline constexpr int kMaxOpenGLTextLength = 4096;
// No answer is longer (its mark and three texts at their longest): the launcher reads no more than this.
inline constexpr std::size_t kMaxOpenGLAnswerSize = 64 + 3 * (4 + kMaxOpenGLTextLength);

// The bytes the probe writes for a context it made: a mark of the form, then each text with its length.
std::string EncodeOpenGLAnswer(const OpenGLInfo& info);

// The texts of an answer of exactly that form (nothing missing, nothing after it, no NUL in a text);
// anything else is nothing.
std::optional<OpenGLInfo> DecodeOpenGLAnswer(const std::string& answer);
