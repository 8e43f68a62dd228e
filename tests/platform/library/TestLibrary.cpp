// A tiny loadable library for the library-loader tests: one exported function.
extern "C" __attribute__((visibility("default"))) int TestLibraryAnswer() { return 42; }
