// Linked into every test program of a ThreadSanitizer build.
//
// QProcess starts programs with clone(CLONE_VM | CLONE_VFORK): the child borrows the parent's memory
// until it execs. ThreadSanitizer's clone interceptor treats every child like a fork()ed copy and, in
// the child, switches the thread's synchronisation tracking off "until exec", in bookkeeping that a
// CLONE_VM child shares with its parent. From the first started process on, the parent's thread then
// locks mutexes that ThreadSanitizer no longer sees, and every later hand-over through a mutex is
// reported as a race. Such a child runs nothing of ours before exec (glibc's posix_spawn, which
// ThreadSanitizer does not intercept, works the same way), so it goes straight to glibc's clone; every
// other clone still goes through ThreadSanitizer.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

namespace {
using CloneFunction = int (*)(int (*)(void*), void*, int, void*, ...);

CloneFunction libcClone()
{
    static const auto function = reinterpret_cast<CloneFunction>(
        dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "clone"));
    return function;
}

CloneFunction sanitizerClone()
{
    static const auto function = reinterpret_cast<CloneFunction>(dlsym(RTLD_NEXT, "clone"));
    return function;
}
}  // namespace

extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...)
{
    va_list rest;
    va_start(rest, argument);
    auto* parentTid = va_arg(rest, pid_t*);
    auto* tls = va_arg(rest, void*);
    auto* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    const CloneFunction target = (flags & CLONE_VM) && libcClone() ? libcClone() : sanitizerClone();
    return target(function, stack, flags, argument, parentTid, tls, childTid);
}
