// The kernel may include itself and the floor below it.
#include "kernel/listas.h"
#include "numeric/errores.h"
