#pragma once
#include "stochastic/azar.h"
#include "cli/orden.h"
