// The process entry: everything happens in `run`.
#include "lib/startup.hpp"

int main() { kestrovane::run(); }
