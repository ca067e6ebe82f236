// Placeholder: the gateway simulator is built with the gateway link work.
#include <cstdio>

int main()
{
    std::puts("quorvel-gateway-sim: not built yet");
    return 1;
}
