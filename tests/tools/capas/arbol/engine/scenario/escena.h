#pragma once
#include "numeric/suelo.h"
