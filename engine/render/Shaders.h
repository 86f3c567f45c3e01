#pragma once
// GLSL sources of the renderer's programs, written to the GLES 3.0 subset (no #version:
// GlProgram prepends it).

namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUpscaleFragment;  // with kSkyVertex
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
