#pragma once
// The one place that pulls in the GL API (through libepoxy) and picks desktop GL 3.3
// core or GLES 3.0. Shaders stay inside the GLES 3.0 subset either way.

#include <epoxy/gl.h>

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(CHEF_FORCE_GLES)
#define CHEF_GLES 1
#else
#define CHEF_GLES 0
#endif
