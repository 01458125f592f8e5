// Entry point of the game binary.
#include <cstdio>

int main() {
    std::puts("haulage");
    return 0;
}
