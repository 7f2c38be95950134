// helisim-headless: the simulator without window or sound, driven by a script.
#include "headless/Runner.h"

int main(int argc, char** argv) { return headless::headlessMain(argc, argv); }
