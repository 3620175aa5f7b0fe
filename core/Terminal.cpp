/*
 * Reports whether a stdio stream is an interactive terminal; a null stream counts as not one.
 */
#include "core/Terminal.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

bool EhTerminal(FILE *fluxo)
{
#ifdef Q_OS_WIN
    return fluxo && _isatty(_fileno(fluxo));
#else
    return fluxo && isatty(fileno(fluxo));
#endif
}
