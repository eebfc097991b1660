// Preloaded into every desktop test process of the plain debug run: a test that starts a
// thread without carrying the "threads" label fails here with its name, because the
// ThreadSanitizer pass runs only the tests with that label and would never look at it.
// Tests with the label run with FACTILE_TEST_MAY_START_THREADS set and pass straight through.
#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace {

using PthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

PthreadCreate RealPthreadCreate() {
    static const auto real = reinterpret_cast<PthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    return real;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    if (std::getenv("FACTILE_TEST_MAY_START_THREADS") == nullptr) {
        std::fprintf(
            stderr,
            "this test starts a thread but has no \"threads\" label, so ThreadSanitizer "
            "never runs it: add it to the thread-crossing tests in tests/CMakeLists.txt\n");
        std::abort();
    }
    return RealPthreadCreate()(thread, attributes, start, argument);
}
