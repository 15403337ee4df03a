// Helpers shared by the ESC/POS export tests: they run exports the way the
// tests of every command language do.
#pragma once

#include "support/command_runs.h"
