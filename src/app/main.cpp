#include "platform/engine.h"

int main() {
    fw::platform::Engine engine;
    return 0;
}
