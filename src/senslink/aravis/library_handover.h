#pragma once

// Frames come from the camera library's stream thread through the library's own queue, whose
// locks ThreadSanitizer cannot see (GLib synchronises on bare futexes). While a popped frame is
// read, those reads are kept out of its checks; nothing else is hidden. Other builds: nothing.

#if defined(__SANITIZE_THREAD__)
#define LUMO_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMO_TSAN 1
#endif
#endif

#ifdef LUMO_TSAN
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace lumo::arv {

class LibraryHandover {
public:
#ifdef LUMO_TSAN
    LibraryHandover() {
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    }
    ~LibraryHandover() {
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    }
#else
    LibraryHandover() = default;
#endif
    LibraryHandover(const LibraryHandover&) = delete;
    LibraryHandover& operator=(const LibraryHandover&) = delete;
};

}  // namespace lumo::arv
