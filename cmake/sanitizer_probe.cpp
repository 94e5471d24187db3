// Commits one fault of the kind named on its command line, so a test can see
// that a sanitizer build reports it and fails.
#include <climits>
#include <cstdio>
#include <cstring>

namespace {
// Read back at run time, so the compiler cannot prove a fault away.
volatile int g_one = 1;
}

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    if (std::strcmp(kind, "heap") == 0) {
        int* p = new int[4];
        p[3 + g_one] = 1;
        delete[] p;
    } else if (std::strcmp(kind, "use-after-free") == 0) {
        int* p = new int[4];
        delete[] p;
        p[g_one] = 1;
    } else if (std::strcmp(kind, "overflow") == 0) {
        int x = INT_MAX;
        x += g_one;
        g_one = x;
    } else if (std::strcmp(kind, "float-cast") == 0) {
        const double big = 1e20 * g_one;
        g_one = static_cast<int>(big);
    } else if (std::strcmp(kind, "leak") == 0) {
        int* volatile p = new int[4];
        p[0] = g_one;
        p = nullptr;
    } else {
        std::fputs("usage: sanitizer_probe heap|use-after-free|overflow|float-cast|leak\n", stderr);
        return 2;
    }
    std::puts("sanitizer_probe: no report");
    return 0;
}
