#include <cstdio>

int main(int, char**) {
    std::puts("zintaro");
    return 0;
}
