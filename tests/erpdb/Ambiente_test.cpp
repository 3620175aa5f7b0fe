#include "ErpTemporario.h"

// Installs the Qt application object before any test runs.
static ::testing::Environment *const g_ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
