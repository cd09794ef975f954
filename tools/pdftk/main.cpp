#include <cstdio>

int main() {
    std::fputs("pdftk: not built yet\n", stderr);
    return 1;
}
