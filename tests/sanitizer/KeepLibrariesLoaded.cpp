// Linked into the test programs of sanitizer builds only. The leak check runs at exit, after
// SDL and the GL loader have unloaded the GL driver (Mesa) with dlclose; the driver's own leaks
// then show up as frames of an "unknown module" that no suppression can name. Keeping every
// library loaded until the process ends lets the report name the driver, so tools/lsan.supp can
// suppress exactly its leaks and nothing of ours. The program's own definition wins over libc's
// for every library in the process.
extern "C" int dlclose(void*) noexcept { return 0; }
