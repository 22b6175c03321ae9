#pragma once
#include "scenario/escena.h"
#include "kernel/reloj.h"
