#pragma once
#include "solar/sol.h"
