// The simulator's entry point (the window front-end comes with the renderer).
int main() { return 0; }
