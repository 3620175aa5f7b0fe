#pragma once
#include <cstdio>

// True when the stream is an interactive terminal (colours and progress only make sense there).
bool EhTerminal(FILE *fluxo);
