// LeakSanitizer's suppressions for the layer's checked builds: memory that system libraries
// keep to the end of the process by their own design. Each names a system library, never the
// layer's or the program's code; their frames cannot be walked, so the library is named. The
// sanitizer asks every program for them; the build links this file into each program that uses
// the layer.
extern "C" const char* __lsan_default_suppressions() {
  return
      // fontconfig loses a block of its own while it parses its configuration, once a process.
      "leak:libfontconfig.so\n"
      // D-Bus: SDL asks the session bus about the screen saver and input methods and closes its
      // connections when it quits, but libdbus keeps its global tables until dbus_shutdown(),
      // which SDL leaves to the program (other libraries of the process may still use them).
      "leak:libdbus-1.so\n";
}
