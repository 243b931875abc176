// emscripten's libc declares pthread_setname_np but does not define it. A
// thread's name only helps a debugger; a browser's workers take none.
#include <pthread.h>

extern "C" int pthread_setname_np(pthread_t, const char*) { return 0; }
