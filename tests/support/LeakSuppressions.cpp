// Linked into every test program of a sanitizer build: leaks that belong to system libraries
// (fontconfig's caches, the application object Qt keeps for the life of the program) are not
// reported, so a leak report always points at this project's code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n";
}
