#include <cstdio>

int main() {
    std::puts("Factile: the game model is built, but its screens are not built yet.");
    return 0;
}
