/*
 * Defines the single process-wide TSys record the header declares extern.
 */
#include "erpdb/Sys.h"

TSys Sys;
