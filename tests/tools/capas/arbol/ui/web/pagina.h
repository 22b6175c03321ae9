#pragma once
#include "numeric/suelo.h"
#include "ui/ventana.h"
