// The process entry: everything happens in `run`.
#include "app/startup.hpp"

int main() { kestrovane::run(); }
