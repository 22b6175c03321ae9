#include "kernel/reloj.h"
#include "../numeric/suelo.h"
#include "reloj.h"
#include "kernel/no-existe.h"
#include <vector>
