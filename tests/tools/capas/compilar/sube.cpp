// The kernel including a floor above it: must not compile.
#include "solar/IT4.h"
