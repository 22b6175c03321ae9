#pragma once
#include "ui/web/pagina.h"
#include "spreadsheet/libro.h"
#include "cli/orden.h"
