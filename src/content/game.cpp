#include "content/game.h"

#include "platform/engine.h"

namespace fw {
namespace {
void RegisterContentOnce() {
    static bool done = false;
    if (done) return;
    done = true;
}
}  // namespace

void InstallGame(platform::Engine& engine) {
    RegisterContentOnce();
    (void)engine;
}

}  // namespace fw
