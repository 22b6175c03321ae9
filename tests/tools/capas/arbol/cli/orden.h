#pragma once
#include "solar/sol.h"
#include "ui/ventana.h"
