#pragma once
// Builds a GL program from GLSL sources with the current context; on a failure it logs
// "<owner> - shader <name> did not compile: ..." or "<owner> - program <name> did not link: ..."
// and returns 0. beforeLink, when given, runs on the program before it is linked (to bind
// attribute locations).
#include <functional>
#include <string>

namespace engine {

unsigned linkGlProgram(const char* vertex, const char* fragment, const std::string& owner, const std::string& name,
                       const std::function<void(unsigned program)>& beforeLink = {});

}  // namespace engine
