// The renderer, loaded as any host loads it: the module file is opened at run
// time and DrawFrame is looked up by name. The host never links the renderer.
#pragma once

#include <cstdint>
#include <string>

#include "host/frame.h"
#include "loader/module_loader.h"

namespace drive {

class SceneModule {
   public:
    // Throws Failure when the file cannot be loaded or has no DrawFrame.
    explicit SceneModule(const std::string& path);

    void Draw(Frame& frame, std::uint32_t frame_counter, std::int32_t steer) const {
        draw_(frame.data(), frame_counter, steer);
    }

   private:
    scene_loader::LoadedModule module_;
    scene_loader::DrawFrameFn draw_;
};

// The renderer next to this program: the build tree keeps them in one folder,
// an installation puts the library in the lib folder beside bin. Always an
// absolute path; throws Failure when where this program lies is unknown.
std::string DefaultModulePath();

}  // namespace drive
