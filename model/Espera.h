#pragma once
#include <functional>

// The pauses of the data-access code (one second after a failed statement, between command retries).
// Tests install a function that records instead of sleeping; production sleeps for real.
namespace Espera {
// Pauses for `ms` milliseconds through the installed function.
void Pausa(int ms);
// Installs the pause function; an empty one restores the real sleep. Returns the previous one.
std::function<void(int)> DefineFuncao(std::function<void(int)> funcao);
} // namespace Espera
