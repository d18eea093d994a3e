#include "platform/engine.h"
int main() { platform::Engine e; e.Tick(0.016f); return 0; }
