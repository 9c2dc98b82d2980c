// without_sync: loaded into a program (LD_PRELOAD), makes its X server look like one without the
// SYNC extension, as some remote and embedded X servers are: Xlib answers that there is no such
// extension, and every library that asks Xlib (libXext's XSync calls among them) finds none. The
// X servers the tests can start have no way to leave SYNC out themselves.
//
// With WITHOUT_SYNC_ASKED naming a file, a line is added to it each time the program asks, so a
// test knows the program looked and was told no.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsSync(const char* name) { return name && std::strcmp(name, "SYNC") == 0; }

void NoteAsked(const char* how) {
    const char* path = std::getenv("WITHOUT_SYNC_ASKED");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", how);
        std::fclose(f);
    }
}

}  // namespace

extern "C" Bool XQueryExtension(Display* display, _Xconst char* name, int* major, int* event, int* error) {
    using Real = Bool (*)(Display*, _Xconst char*, int*, int*, int*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XQueryExtension"));
    if (IsSync(name)) {
        NoteAsked("XQueryExtension");
        *major = *event = *error = 0;
        return False;
    }
    return real(display, name, major, event, error);
}

extern "C" XExtCodes* XInitExtension(Display* display, _Xconst char* name) {
    using Real = XExtCodes* (*)(Display*, _Xconst char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XInitExtension"));
    if (IsSync(name)) {
        NoteAsked("XInitExtension");
        return nullptr;
    }
    return real(display, name);
}
