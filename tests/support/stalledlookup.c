// Test-only, preloaded into the application (LD_PRELOAD): a host look-up of
// the name in $AMBERTIDE_TEST_STALLED_HOST never comes back, as with a
// resolver that never answers. The look-up says so on standard error first,
// so that a test knows it is under way. Every other name goes to the C
// library.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*getaddrinfo_fn)(const char *, const char *, const struct addrinfo *, struct addrinfo **);

int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res)
{
    const char *stalled = getenv("AMBERTIDE_TEST_STALLED_HOST");
    if (node && stalled && *stalled && strcmp(node, stalled) == 0) {
        static const char msg[] = "stalled look-up: under way, never answered\n";
        (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
        for (;;)
            pause();
    }
    static getaddrinfo_fn real;
    if (!real)
        real = (getaddrinfo_fn)dlsym(RTLD_NEXT, "getaddrinfo");
    return real ? real(node, service, hints, res) : EAI_SYSTEM;
}
