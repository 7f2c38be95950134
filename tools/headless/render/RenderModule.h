#pragma once
// The entry of the renderer module of helisim-headless (built with the platform front-end): a
// renderer of width x height pixels owned by the caller, or nullptr with the reason in `error`.
#include <string>

namespace headless {
class FrameRenderer;
}

#define HELISIM_RENDERER_ENTRY "helisimHeadlessRenderer"
extern "C" headless::FrameRenderer* helisimHeadlessRenderer(int width, int height, std::string* error);
using HeadlessRendererEntry = headless::FrameRenderer* (*)(int width, int height, std::string* error);
